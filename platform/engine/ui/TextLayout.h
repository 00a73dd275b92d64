#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// One laid-out character: a UTF-16 code unit of the shown text (rich-text tags removed), the
// line it sits on (0 for the first) and where on that line it starts.
struct TextCharacter {
    char16_t unit = 0;
    std::int32_t line = 0;
    float x = 0.0f;
    float advance = 0.0f;
};

struct TextLayoutResult {
    std::vector<TextCharacter> characters;
    std::int32_t lineCount = 0;  // 0 for an empty text
    float width = 0.0f;          // the widest line
    float height = 0.0f;         // lineCount x font size
};

// Lays a text out in lines as the headless text renderer measures it: half the font size for a
// character below U+0800, the whole size for wider scripts, one line of the font size per line.
// A line break ("\n") ends its line (and sits on it). With a wrap width, a line that would grow
// past it breaks after its last space, or between two wide-script characters, or, for a single
// word longer than the width, before the character that does not fit; spaces at a break stay at
// the end of their line. A width of 0 or less (or not finite) never wraps.
class TextLayout {
public:
    static TextLayoutResult Layout(const std::string& shownText, float fontSize, float wrapWidth);
};

}  // namespace engine
