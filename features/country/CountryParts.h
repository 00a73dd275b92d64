#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>

#include "core/EventManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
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

// Makes `id` the chosen one and announces it; choosing the chosen one again announces nothing.
template <class Id>
void Choose(Id& chosen, std::type_identity_t<Id> id, std::int32_t event) {
    if (chosen == id) return;
    chosen = id;
    core::EventManager::Instance().Publish(event);
}

// Gives every present text the colour.
inline void Tint(std::initializer_list<std::shared_ptr<engine::Text>> texts, const engine::Color& colour) {
    for (const auto& t : texts) {
        if (t) t->SetColor(colour);
    }
}

}  // namespace features::country::parts
