#pragma once

#include <memory>

#include "app/ui/UIComponent.h"
#include "platform/engine/GameObject.h"

namespace fuzzsupport {

// A screen class on an object of its own, started and shown with no data, as the screen manager
// would show it; for targets that feed answers to screens.
template <class T>
std::shared_ptr<T> OpenScreen(const char* name) {
    auto go = engine::GameObject::Create(name);
    auto screen = go->AddComponent<T>();
    screen->OnStart();
    screen->OnShow(app::UIComponent::NoData());
    return screen;
}

}  // namespace fuzzsupport
