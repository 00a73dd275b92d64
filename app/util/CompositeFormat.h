#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace app {

// Fills composite formats that come from data ("{0} of {1}") with text arguments, and never fails:
// "{{" and "}}" give one brace; "{n}" (with an optional ",width" and ":format") gives argument n, padded
// to the width; a placeholder without an argument, and any brace that opens no valid placeholder, stay
// in the text as they are.
class CompositeFormat {
public:
    static std::string Format(std::string_view format, std::span<const std::string> args);
    static std::string Format(std::string_view format, std::initializer_list<std::string_view> args);

private:
    static std::string FormatViews(std::string_view format, std::span<const std::string_view> args);
};

}  // namespace app
