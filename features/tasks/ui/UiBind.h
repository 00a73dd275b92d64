#pragma once

#include <memory>

#include "app/ui/UIComponent.h"
#include "platform/engine/ui/Button.h"

namespace features::tasks {

// Wires a button to one member handler of a screen part: every earlier listener goes first, and the
// listener lives only as long as the part (a click after the part is gone does nothing).
template <class T>
void Wire(T& owner, const std::shared_ptr<engine::Button>& button, void (T::*handler)()) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    std::weak_ptr<T> weak = std::static_pointer_cast<T>(owner.shared_from_this());
    button->onClick.AddListener([weak, handler] {
        if (auto s = weak.lock()) ((*s).*handler)();
    }, owner.GetLifeToken());
}

inline void Unwire(const std::shared_ptr<engine::Button>& button) {
    if (button) button->onClick.RemoveAllListeners();
}

}  // namespace features::tasks
