#pragma once

#include <functional>
#include <memory>

#include "app/ui/ButtonBinding.h"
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

// Buttons bind to a member of their screen part, their listeners dying with it.
using app::BindButton;
inline void Unbind(const std::shared_ptr<engine::Button>& button) { app::UnbindButton(button); }

}  // namespace arena::screens
