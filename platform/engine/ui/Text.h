#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/TextLayout.h"

namespace engine {

// A text element: the text as given (rich-text tags are kept as they are), its size, and the size
// it would take. With rich text on, the tags <color=...>, <b>, <i> and <size=...> and their ends
// take no room. Glyphs are measured without a font: half the font size for a character below
// U+0800, the whole size for wider scripts, one line of the font size per line break. In Wrap
// mode lines also break at the width of the element's rectangle (see TextLayout); the default,
// Overflow, never wraps.
class Text : public Graphic {
public:
    enum class HorizontalWrapMode : std::int32_t { Wrap = 0, Overflow = 1 };

    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    std::int32_t fontSize() const { return fontSize_; }
    void SetFontSize(std::int32_t s) { fontSize_ = s; }
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool v) { richText_ = v; }

    HorizontalWrapMode horizontalOverflow() const { return wrapMode_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode) { wrapMode_ = mode; }

    // The shown text (tags removed when rich text is on) laid out in lines: each character with
    // its line, the line count and the height. Wraps at the rectangle's width in Wrap mode.
    TextLayoutResult Layout() const;

    float preferredWidth() const;
    float preferredHeight() const;
    // The text without its rich-text tags (unknown tags stay as text).
    static std::string StripRichText(const std::string& text);

    // Graphic's fields and "text", "fontSize" (1..1000), "richText", "horizontalOverflow" (0 wrap, 1 overflow).
    void LoadFields(const nlohmann::json& fields) override;

private:
    std::string text_;
    std::int32_t fontSize_ = 14;
    bool richText_ = true;
    HorizontalWrapMode wrapMode_ = HorizontalWrapMode::Overflow;
};

}  // namespace engine
