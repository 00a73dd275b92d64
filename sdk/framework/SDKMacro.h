#pragma once

#include <string>
#include <vector>

#include "sdk/framework/SubSDKMacro.h"

namespace kmw {

// One switchable macro of a module, with its sub-macros.
struct SDKMacro {
    bool value = false;
    std::string label;
    std::string tips;
    std::string macro;
    bool subShow = false;
    std::string subTitle;
    std::vector<SubSDKMacro> subMacros;
};

}  // namespace kmw
