#pragma once

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>

namespace app {

// Fills composite formats that come from data ("{0} of {1}") with text arguments, and never fails:
// "{{" and "}}" give one brace; "{n}" (with an optional ",width" and ":format") gives argument n, padded
// to the width; a placeholder without an argument, and any brace that opens no valid placeholder, stay
// in the text as they are. The format is read once from start to end: text put in from an argument is
// never read again, so an argument that holds "{1}" shows as "{1}".
class CompositeFormat {
public:
    struct Options {
        // Only "{n}" (n in decimal without leading zeros) is a placeholder; braces are never escapes
        // and widths and formats are not read, so "{{0}}" gives "{" + argument 0 + "}".
        bool plainPlaceholders = false;
        // The result is cut to at most this many bytes, at a character boundary.
        std::size_t maxLength = std::numeric_limits<std::size_t>::max();
    };

    static std::string Format(std::string_view format, std::span<const std::string> args);
    static std::string Format(std::string_view format, std::initializer_list<std::string_view> args);
    static std::string Format(std::string_view format, std::span<const std::string> args, const Options& options);

private:
    static std::string FormatViews(std::string_view format, std::span<const std::string_view> args,
                                   const Options& options);
};

}  // namespace app
