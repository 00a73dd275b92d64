/*
 * Keeps an entry's text within its character limit and tells listeners when it changes. Typing
 * goes through SetText, which notifies; loading, a new limit and SetTextWithoutNotify cut the text
 * the same way but call no listener.
 */
#include "platform/engine/ui/InputField.h"

#include "platform/engine/ui/UIFields.h"
#include "platform/runtime/Utf16.h"

namespace engine {

std::string InputField::Limit(const std::string& t) const {
    if (characterLimit_ <= 0 || platform::Utf16::Length(t) <= static_cast<std::size_t>(characterLimit_)) return t;
    std::size_t keep = static_cast<std::size_t>(characterLimit_);
    // Never split a surrogate pair.
    auto units = platform::Utf16::FromUtf8(t);
    // With limit 2, a letter followed by a surrogate pair makes three units; units[1] is the high
    // half, so keep drops to 1 and only the letter stays.
    if (keep > 0 && platform::Utf16::IsHighSurrogate(units[keep - 1])) --keep;
    return platform::Utf16::ToUtf8(std::u16string_view(units).substr(0, keep));
}

void InputField::SetText(const std::string& t) {
    std::string next = Limit(t);
    if (next == text_) return;
    text_ = std::move(next);
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& t) { text_ = Limit(t); }

void InputField::SetCharacterLimit(std::int32_t limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    text_ = Limit(text_);
}

bool InputField::Type(const std::string& t) {
    if (!IsInteractable()) return false;
    AsTouch("input", [&] {
        SetText(t);
        EndEdit();
    });
    return true;
}

void InputField::EndEdit() {
    // The copy keeps the listeners' argument unchanged if one of them sets the text.
    std::string copy = text_;
    onEndEdit.Invoke(copy);
}

void InputField::LoadFields(const nlohmann::json& fields) {
    Selectable::LoadFields(fields);
    UIFields::Read(fields, "characterLimit", characterLimit_, 0);
    UIFields::Read(fields, "text", text_);
    text_ = Limit(text_);
}

}  // namespace engine
