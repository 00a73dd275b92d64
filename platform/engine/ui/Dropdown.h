#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine {

class GameObject;
class Text;

// A choice among options. The chosen index stays within the options (0 when there are none);
// setting it from code also calls the listeners when it changes.
// A tap opens the option list ("Dropdown List"), the last child of the outermost canvas above the
// drop-down, so that it lies above the rest of the screen: a cover over that whole canvas, which
// closes the list on a tap, and on it one row per option ("Item N", a button with its text), below
// the drop-down or above it when there is no room below. A tap on a row chooses its option and
// closes the list; another tap on the drop-down closes it. The list goes with the drop-down
// (disabled or destroyed). The closed drop-down shows the chosen option's text on its caption (a
// text below it, given in code or, in templates, as a path below its own object: "caption":
// "Label"), refreshed whenever the options or the chosen index change, from code too.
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
    void SetValueWithoutNotify(std::int32_t v);
    // The text of the chosen option, or empty.
    std::string captionText() const;
    // The text that shows the chosen option while the list is closed, or none.
    std::shared_ptr<Text> caption() const;
    void SetCaption(const std::shared_ptr<Text>& caption);
    // Writes the chosen option's text on the caption.
    void RefreshShownValue();

    // A touch choosing an option, when the drop-down takes touches; true when it did.
    bool Choose(std::int32_t index);

    // A tap on the drop-down: opens its list, or closes it when open; false when it takes no touches.
    bool Click();
    void Show();
    void Hide();
    bool IsExpanded() const;
    // The open list, or none.
    std::shared_ptr<GameObject> list() const;

    Dropdown() = default;
    // A copy starts closed.
    Dropdown(const Dropdown& other)
        : Selectable(other), options_(other.options_), value_(other.value_), caption_(other.caption_), captionPath_(other.captionPath_) {}

    // Selectable's fields and "options" (texts), "value", "caption" (a path below the drop-down).
    void LoadFields(const nlohmann::json& fields) override;
    void OnCloned(const CloneContext& context) override;

protected:
    void OnEnable() override { RefreshShownValue(); }
    void OnDisable() override { Hide(); }
    void OnDestroy() override { Hide(); }

private:
    std::int32_t Clamp(std::int32_t v) const;

    std::vector<OptionData> options_;
    std::int32_t value_ = 0;
    std::weak_ptr<GameObject> list_;
    std::weak_ptr<Text> caption_;
    std::string captionPath_;
    mutable std::weak_ptr<Text> captionFound_;
};

}  // namespace engine
