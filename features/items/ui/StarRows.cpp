#include "features/items/ui/StarRows.h"

#include <charconv>
#include <limits>

#include "platform/runtime/Exceptions.h"

namespace features::itemsui {

std::int32_t ParseStarCount(const std::string& text) {
    std::size_t b = text.find_first_not_of(" \t\r\n");
    std::size_t e = text.find_last_not_of(" \t\r\n");
    if (b == std::string::npos) throw platform::FormatException();
    const char* first = text.data() + b;
    const char* last = text.data() + e + 1;
    // One sign at most: from_chars takes a '-' of its own, so none may follow a '+'.
    if (*first == '+') {
        ++first;
        if (first != last && *first == '-') throw platform::FormatException();
    }
    if (first == last) throw platform::FormatException();
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // Only a number that is one throughout is too large: anything after its digits is a format error.
    if (error == std::errc::invalid_argument || end != last) throw platform::FormatException();
    if (error == std::errc::result_out_of_range) throw platform::OverflowException();
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        throw platform::OverflowException();
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace features::itemsui
