#pragma once

#include <memory>

#include "app/ui/ButtonBinding.h"
#include "app/ui/UIComponent.h"
#include "platform/engine/ui/Button.h"

namespace features::tasks {

// Wires a button to one member handler of a screen part: every earlier listener goes first, and the
// listener lives only as long as the part (a click after the part is gone does nothing).
template <class T>
void Wire(T& owner, const std::shared_ptr<engine::Button>& button, void (T::*handler)()) {
    app::BindButton(owner, button, handler);
}

inline void Unwire(const std::shared_ptr<engine::Button>& button) { app::UnbindButton(button); }

}  // namespace features::tasks
