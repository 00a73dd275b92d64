#pragma once

#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "ui/UIFind.h"

namespace features::country::parts {

// Replaces the button's listeners with one that calls `handler` while `owner` lives.
template <class Owner>
void Bind(const std::shared_ptr<engine::Button>& button, const std::shared_ptr<Owner>& owner, void (Owner::*handler)()) {
    if (!engine::Alive(button)) return;
    button->onClick.RemoveAllListeners();
    std::weak_ptr<Owner> weak = owner;
    button->onClick.AddListener(
        [weak, handler] {
            if (auto o = weak.lock(); o && engine::Alive(o)) ((*o).*handler)();
        },
        owner->GetLifeToken());
}

inline void Unbind(const std::shared_ptr<engine::Button>& button) {
    if (engine::Alive(button)) button->onClick.RemoveAllListeners();
}

inline std::shared_ptr<engine::Button> ButtonAt(const std::shared_ptr<engine::Transform>& root, const std::string& path) {
    return ui::UIFind::Get<engine::Button>(root, path);
}

}  // namespace features::country::parts
