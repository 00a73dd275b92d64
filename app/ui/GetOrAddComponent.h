#pragma once

#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/Exceptions.h"

namespace app {

// The node's component of class T; when there is none, a new one is attached and returned.
template <class T>
std::shared_ptr<T> GetOrAddComponent(const std::shared_ptr<engine::GameObject>& go) {
    if (!engine::Alive(go)) throw platform::NullReferenceException("GetOrAddComponent: no scene object");
    if (auto c = go->GetComponent<T>()) return c;
    return go->AddComponent<T>();
}

template <class T>
std::shared_ptr<T> GetOrAddComponent(const std::shared_ptr<engine::Transform>& node) {
    if (!engine::Alive(node)) throw platform::NullReferenceException("GetOrAddComponent: no scene node");
    return GetOrAddComponent<T>(node->gameObject());
}

}  // namespace app
