#pragma once

#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine {

// An on/off switch. Setting the state from code also calls the listeners when it changes.
class Toggle : public Selectable {
public:
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool v);
    void SetIsOnWithoutNotify(bool v) { isOn_ = v; }
    // A touch: flips the state when the toggle takes touches; true when it did.
    bool Click();

    // Selectable's fields and "isOn".
    void LoadFields(const nlohmann::json& fields) override;

private:
    bool isOn_ = false;
};

}  // namespace engine
