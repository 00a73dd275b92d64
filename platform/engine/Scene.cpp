#include "platform/engine/Scene.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace engine {

std::vector<std::shared_ptr<GameObject>> Scene::GetRootGameObjects() const {
    std::vector<std::shared_ptr<GameObject>> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) {
        if (r && r->IsAlive()) out.push_back(r);
    }
    return out;
}

int Scene::rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

std::shared_ptr<PhysicsWorld> Scene::physicsWorld() {
    if (!physics_) physics_ = std::make_shared<PhysicsWorld>(name_);
    return physics_;
}

void Scene::AddRoot(const std::shared_ptr<GameObject>& go) {
    Transform::NoteHierarchyChange();
    roots_.push_back(go);
    go->scene_ = weak_from_this();
}

void Scene::RemoveRoot(const GameObject* go) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it) {
        if (it->get() == go) {
            roots_.erase(it);
            return;
        }
    }
}

void Scene::DestroyAll() {
    // Destroying removes each root from the list; work on a copy.
    auto roots = roots_;
    for (auto& r : roots) EngineObject::Destroy(r);
    roots_.clear();
}

}  // namespace engine
