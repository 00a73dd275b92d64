#pragma once

#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ui {

// Looks up screen elements below a node by child path.
class UIFind {
public:
    // The node at the path (inactive ones included), or none.
    static std::shared_ptr<engine::Transform> Node(const std::shared_ptr<engine::Transform>& root,
                                                   const std::string& path) {
        if (!engine::Alive(root)) return nullptr;
        return path.empty() ? root : root->Find(path);
    }
    // The component of type T on the node at the path, or none.
    template <class T>
    static std::shared_ptr<T> Get(const std::shared_ptr<engine::Transform>& root, const std::string& path) {
        auto node = Node(root, path);
        if (!node) return nullptr;
        auto go = node->gameObject();
        return go ? go->GetComponent<T>() : nullptr;
    }
    template <class T>
    static std::shared_ptr<T> Get(const std::shared_ptr<engine::GameObject>& go) {
        return engine::Alive(go) ? go->GetComponent<T>() : nullptr;
    }
    static std::shared_ptr<engine::GameObject> Object(const std::shared_ptr<engine::Transform>& node) {
        return engine::Alive(node) ? node->gameObject() : nullptr;
    }
};

}  // namespace ui
