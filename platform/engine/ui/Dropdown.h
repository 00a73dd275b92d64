#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine {

// A choice among options. The chosen index stays within the options (0 when there are none);
// setting it from code also calls the listeners when it changes.
class Dropdown : public Selectable {
public:
    struct OptionData {
        std::string text;
        std::string image;  // sprite name, or empty
    };

    UIEvent<std::int32_t> onValueChanged;

    const std::vector<OptionData>& options() const { return options_; }
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    // Removes every option; the chosen index becomes 0 without calling the listeners.
    void ClearOptions();

    std::int32_t value() const { return value_; }
    void SetValue(std::int32_t v);
    void SetValueWithoutNotify(std::int32_t v) { value_ = Clamp(v); }
    // The text of the chosen option, or empty.
    std::string captionText() const;

    // A touch choosing an option, when the drop-down takes touches; true when it did.
    bool Choose(std::int32_t index);

    // Selectable's fields and "options" (texts), "value".
    void LoadFields(const nlohmann::json& fields) override;

private:
    std::int32_t Clamp(std::int32_t v) const;

    std::vector<OptionData> options_;
    std::int32_t value_ = 0;
};

}  // namespace engine
