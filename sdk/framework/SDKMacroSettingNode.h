#pragma once

#include <string>
#include <vector>

#include "sdk/framework/SDKMacroRoot.h"

namespace kmw {

// The macro groups of one module.
struct SDKMacroSettingNode {
    bool show = false;
    std::string identifier;
    std::vector<SDKMacroRoot> macroRoots;
};

}  // namespace kmw
