#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/Decimal.h"

namespace platform {

// A primitive value as the general conversion sees its source: the boxed primitives, boxed
// enumerations (as their number) and texts. Kind None means the object supports no conversion.
struct PrimitiveValue {
    enum class Kind : std::uint8_t { None, Bool, Char, Signed, Unsigned, Single, Double, Decimal, Text };

    Kind kind = Kind::None;
    bool b = false;
    char16_t c = 0;
    std::int64_t i = 0;
    std::uint64_t u = 0;
    float f = 0;
    double d = 0;
    platform::Decimal m;
    const std::string* text = nullptr;  // borrowed from the source object
};

}  // namespace platform
