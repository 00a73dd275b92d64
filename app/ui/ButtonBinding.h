#pragma once

#include <memory>

#include "platform/engine/ui/Button.h"

namespace app {

// Points a button at one member handler of a component, dropping its earlier listeners. The
// listener holds the component weakly and dies with its life token, so a click after the
// component is gone (or destroyed and not yet freed) does nothing. A missing button is left alone.
template <class C>
void BindButton(C& owner, const std::shared_ptr<engine::Button>& button, void (C::*handler)()) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    std::weak_ptr<C> weak = std::static_pointer_cast<C>(owner.shared_from_this());
    button->onClick.AddListener(
        [weak, handler] {
            if (auto s = weak.lock(); s && s->IsAlive()) ((*s).*handler)();
        },
        owner.GetLifeToken());
}

// Drops every listener of the button (a missing one is left alone).
inline void UnbindButton(const std::shared_ptr<engine::Button>& button) {
    if (button) button->onClick.RemoveAllListeners();
}

}  // namespace app
