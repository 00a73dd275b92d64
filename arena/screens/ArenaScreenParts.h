#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/ui/Button.h"

namespace arena::screens {

// Small steps the arena screens share on their found parts; each does nothing for a missing part.
inline void SetShown(const std::shared_ptr<engine::Transform>& t, bool shown) {
    if (engine::Alive(t)) t->gameObject()->SetActive(shown);
}
template <class C>
void SetShown(const std::shared_ptr<C>& c, bool shown) {
    if (c && c->IsAlive()) c->gameObject()->SetActive(shown);
}
inline void SetScale(const std::shared_ptr<engine::Transform>& t, float s) {
    if (engine::Alive(t)) t->SetLocalScale(engine::Vector3(s, s, s));
}
template <class C>
void SetScale(const std::shared_ptr<C>& c, float s) {
    if (c && c->IsAlive()) SetScale(c->transform(), s);
}

// Binds a button to a member of the component, after removing its listeners; the listener holds
// the component weakly and dies with it.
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

inline void Unbind(const std::shared_ptr<engine::Button>& button) {
    if (button) button->onClick.RemoveAllListeners();
}

}  // namespace arena::screens
