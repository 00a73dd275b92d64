#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/ui/Graphic.h"

namespace engine {

// A text element: the text as given (rich-text tags are kept as they are), its size.
class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    std::int32_t fontSize() const { return fontSize_; }
    void SetFontSize(std::int32_t s) { fontSize_ = s; }
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool v) { richText_ = v; }

    // Graphic's fields and "text", "fontSize" (1..1000), "richText".
    void LoadFields(const nlohmann::json& fields) override;

private:
    std::string text_;
    std::int32_t fontSize_ = 14;
    bool richText_ = true;
};

}  // namespace engine
