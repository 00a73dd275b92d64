#include "platform/engine/ui/Dropdown.h"

#include "nlohmann/json.hpp"
#include "platform/engine/ui/UIFields.h"

namespace engine {

std::int32_t Dropdown::Clamp(std::int32_t v) const {
    if (options_.empty() || v < 0) return 0;
    const auto last = static_cast<std::int32_t>(options_.size() - 1);
    return v > last ? last : v;
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options_.push_back({t, std::string()});
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
}

void Dropdown::SetValue(std::int32_t v) {
    std::int32_t c = Clamp(v);
    if (c == value_) return;
    value_ = c;
    onValueChanged.Invoke(value_);
}

std::string Dropdown::captionText() const {
    if (options_.empty()) return std::string();
    return options_[static_cast<std::size_t>(value_)].text;
}

bool Dropdown::Choose(std::int32_t index) {
    if (!IsInteractable()) return false;
    AsTouch("choose", [&] { SetValue(index); });
    return true;
}

void Dropdown::LoadFields(const nlohmann::json& fields) {
    Selectable::LoadFields(fields);
    std::vector<std::string> texts;
    bool hadOptions = fields.is_object() && fields.contains("options");
    UIFields::Read(fields, "options", texts);
    if (hadOptions) {
        options_.clear();
        AddOptions(texts);
    }
    std::int32_t v = value_;
    UIFields::Read(fields, "value", v);
    value_ = Clamp(v);
}

}  // namespace engine
