#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine {

// A text entry. Setting the text from code also calls the value listeners when it changes; the
// text is cut to the character limit (UTF-16 code units; 0 means no limit).
class InputField : public Selectable {
public:
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& t);
    void SetTextWithoutNotify(const std::string& t);
    std::int32_t characterLimit() const { return characterLimit_; }
    // Negative limits read as 0; the text is cut to a new, smaller limit.
    void SetCharacterLimit(std::int32_t limit);

    // The player types: the text is replaced (when the field takes touches) and editing ends.
    // True when it took the input.
    bool Type(const std::string& t);
    // Editing ends: the end-edit listeners get the text.
    void EndEdit();

    // Selectable's fields and "text", "characterLimit" (0 or more).
    void LoadFields(const nlohmann::json& fields) override;

private:
    std::string Limit(const std::string& t) const;

    std::string text_;
    std::int32_t characterLimit_ = 0;
};

}  // namespace engine
