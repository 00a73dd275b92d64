#include "platform/engine/ui/Toggle.h"

#include "platform/engine/ui/UIFields.h"

namespace engine {

void Toggle::SetIsOn(bool v) {
    if (isOn_ == v) return;
    isOn_ = v;
    onValueChanged.Invoke(v);
}

bool Toggle::Click() {
    if (!IsInteractable()) return false;
    AsTouch("toggle", [&] { SetIsOn(!isOn_); });
    return true;
}

void Toggle::LoadFields(const nlohmann::json& fields) {
    Selectable::LoadFields(fields);
    UIFields::Read(fields, "isOn", isOn_);
}

}  // namespace engine
