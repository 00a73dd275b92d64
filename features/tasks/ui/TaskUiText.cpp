#include "features/tasks/ui/TaskUiText.h"

#include <charconv>

namespace features::tasks {

std::int32_t ParseDecimal(std::string_view text) {
    std::int32_t value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // One sign at most: from_chars takes a '-' of its own, so none may follow a '+'.
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && *begin == '-') return 0;
    }
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end || begin == end) return 0;
    return value;
}

}  // namespace features::tasks
