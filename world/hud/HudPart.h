#pragma once

#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "ui/UIFind.h"

namespace world::hud {

// The part of class T on the node at the path under the root, attached and started the first
// time (the HUD's templates name no classes for it); none when there is no such node.
template <class T>
std::shared_ptr<T> BindPart(const std::shared_ptr<engine::Transform>& root, const std::string& path) {
    auto go = ui::UIFind::Object(ui::UIFind::Node(root, path));
    if (!engine::Alive(go)) return nullptr;
    if (auto part = go->GetComponent<T>()) return part;
    auto part = go->AddComponent<T>();
    part->OnStart();
    return part;
}

}  // namespace world::hud
