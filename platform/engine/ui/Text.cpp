/*
 * Measures a text and removes its rich text tags. Widths are estimates from the font size and the
 * UTF-8 lead bytes, not from real glyphs. Wrapped text takes its height from TextLayout, using the
 * width of the RectTransform on the same object; other text is measured by counting line breaks.
 */
#include "platform/engine/ui/Text.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIFields.h"

namespace engine {
namespace {

// `open` and `close` are the positions of '<' and '>', with `open` before `close`. A leading '/'
// is skipped, so closing tags match too.
bool IsTag(const std::string& text, std::size_t open, std::size_t close) {
    std::string_view tag(text.data() + open + 1, close - open - 1);
    if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
    for (std::string_view known : {"color", "b", "i", "size"}) {
        // The name must end the tag or be followed by '=': "b" and "color=red" match, "bold" does
        // not.
        if (tag.substr(0, known.size()) == known &&
            (tag.size() == known.size() || tag[known.size()] == '=')) {
            return true;
        }
    }
    return false;
}

// Advance of one UTF-8 sequence starting with `lead`.
float Advance(unsigned char lead, float fontSize) { return lead < 0xE0 ? fontSize * 0.5f : fontSize; }

}  // namespace

std::string Text::StripRichText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    // The first '>' at or after i, searched for again only once i has passed it: every '<' before
    // it shares it, so the text is searched once over.
    std::size_t close = text.find('>');
    while (i < text.size()) {
        if (text[i] == '<') {
            if (close != std::string::npos && close < i) close = text.find('>', i);
            if (close != std::string::npos && IsTag(text, i, close)) {
                i = close + 1;
                continue;
            }
        }
        // A '<' that starts no known tag is kept as ordinary text.
        out.push_back(text[i++]);
    }
    return out;
}

float Text::preferredWidth() const {
    const std::string shown = richText_ ? StripRichText(text_) : text_;
    const auto size = static_cast<float>(fontSize_);
    float widest = 0.0f;
    float line = 0.0f;
    for (unsigned char c : shown) {
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0.0f;
        } else if ((c & 0xC0) != 0x80) {
            // Only bytes that start a character get here, so a sequence of several bytes counts
            // once. At font size 20, "a" and "é" add 10 each and a three-byte character adds 20.
            line += Advance(c, size);
        }
    }
    // The last line has no line break after it, so it is compared here.
    return std::max(widest, line);
}

TextLayoutResult Text::Layout() const {
    // Stays 0 unless the text wraps and its object has a RectTransform.
    float width = 0.0f;
    if (wrapMode_ == HorizontalWrapMode::Wrap) {
        if (auto go = gameObject()) {
            if (auto rect = go->GetComponent<RectTransform>()) width = rect->rect().width;
        }
    }
    return TextLayout::Layout(richText_ ? StripRichText(text_) : text_, static_cast<float>(fontSize_), width);
}

float Text::preferredHeight() const {
    if (text_.empty()) return 0.0f;
    if (wrapMode_ == HorizontalWrapMode::Wrap) return Layout().height;
    // Two line breaks at font size 20 make three lines and a height of 60.
    const auto lines = 1 + std::count(text_.begin(), text_.end(), '\n');
    return static_cast<float>(lines) * static_cast<float>(fontSize_);
}

void Text::LoadFields(const nlohmann::json& fields) {
    Graphic::LoadFields(fields);
    UIFields::Read(fields, "text", text_);
    UIFields::Read(fields, "fontSize", fontSize_, 1, 1000);
    UIFields::Read(fields, "richText", richText_);
    // Read works on an integer here, so the enum passes through one, starting from its present
    // value.
    auto wrap = static_cast<std::int32_t>(wrapMode_);
    UIFields::Read(fields, "horizontalOverflow", wrap, 0, 1);
    wrapMode_ = static_cast<HorizontalWrapMode>(wrap);
}

}  // namespace engine
