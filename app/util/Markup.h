#pragma once

#include <string>
#include <string_view>

namespace app {

// Text from a server or a player shown inside the client's own rich text: a zero-width space after
// every "<" keeps it from opening or closing a tag, so a name or a line cannot restyle or break the
// text around it. Everything else is kept as it is.
class Markup {
public:
    static std::string Neutralise(std::string_view text);
};

}  // namespace app
