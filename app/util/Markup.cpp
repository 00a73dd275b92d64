/*
 * Copies text byte by byte; in UTF-8 the "<" byte never occurs inside a longer sequence.
 */
#include "app/util/Markup.h"

namespace app {

std::string Markup::Neutralise(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out.push_back(c);
        if (c == '<') out.append("\xE2\x80\x8B");
    }
    return out;
}

}  // namespace app
