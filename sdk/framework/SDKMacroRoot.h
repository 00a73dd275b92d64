#pragma once

#include <string>
#include <vector>

#include "sdk/framework/SDKMacro.h"

namespace kmw {

// A titled group of macros.
struct SDKMacroRoot {
    bool show = false;
    std::string title;
    std::vector<SDKMacro> macros;
};

}  // namespace kmw
