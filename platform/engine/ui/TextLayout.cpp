#include "platform/engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Utf16.h"

namespace engine {
namespace {

bool IsWide(char32_t cp) { return cp >= 0x800; }

}  // namespace

TextLayoutResult TextLayout::Layout(const std::string& shownText, float fontSize, float wrapWidth) {
    TextLayoutResult r;
    const std::u16string units = platform::Utf16::FromUtf8(shownText);
    if (units.empty()) return r;
    const bool wraps = std::isfinite(wrapWidth) && wrapWidth > 0.0f;
    auto& chars = r.characters;
    chars.resize(units.size());

    std::int32_t line = 0;
    float x = 0.0f;
    std::size_t lineStart = 0;
    // The first character of the line's last break opportunity; lineStart when there is none.
    std::size_t breakAt = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        TextCharacter& c = chars[i];
        c.unit = u;
        if (platform::Utf16::IsLowSurrogate(u) && i > 0 && platform::Utf16::IsHighSurrogate(units[i - 1])) {
            // The second half of a pair rides with the first.
            c.line = line;
            c.x = x;
            continue;
        }
        if (u == u'\n') {
            c.line = line;
            c.x = x;
            r.width = std::max(r.width, x);
            ++line;
            x = 0.0f;
            lineStart = breakAt = i + 1;
            continue;
        }
        char32_t cp = u;
        if (platform::Utf16::IsHighSurrogate(u)) cp = 0x10000;  // any astral character is wide
        const bool wide = IsWide(cp);
        c.advance = wide ? fontSize : fontSize * 0.5f;
        if (wide && i > lineStart) breakAt = std::max(breakAt, i);  // a wide character may start a line
        if (wraps && u != u' ' && i > lineStart && x + c.advance > wrapWidth) {
            r.width = std::max(r.width, x);
            ++line;
            const std::size_t from = breakAt > lineStart ? breakAt : i;
            // Move the unfinished word down to the new line.
            x = 0.0f;
            for (std::size_t k = from; k < i; ++k) {
                chars[k].line = line;
                chars[k].x = x;
                x += chars[k].advance;
            }
            lineStart = breakAt = from;
        }
        c.line = line;
        c.x = x;
        x += c.advance;
        if (u == u' ' || wide) breakAt = i + 1;
    }
    r.width = std::max(r.width, x);
    // A final line break opens an empty last line, as the measured height always had it.
    r.lineCount = line + 1;
    r.height = static_cast<float>(r.lineCount) * fontSize;
    return r;
}

}  // namespace engine
