#pragma once

#include <string>

namespace kmw {

// A sub-macro of a switchable macro.
struct SubSDKMacro {
    bool value = false;
    std::string label;
    std::string tips;
    std::string macro;
};

}  // namespace kmw
