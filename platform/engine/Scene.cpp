/*
 * Keeps a scene's top-level objects in a slot list and makes its physics world on first request. A
 * scene must already be owned by a shared_ptr when AddRoot runs, since the object gets a weak
 * reference back to it.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace engine {

std::vector<std::shared_ptr<GameObject>> Scene::GetRootGameObjects() const {
    std::vector<std::shared_ptr<GameObject>> out;
    const auto roots = roots_.Items();
    out.reserve(roots.size());
    for (const auto& r : roots) {
        if (r && r->IsAlive()) out.push_back(r);
    }
    return out;
}

// Counts the filtered list, so a root that is still listed but no longer alive is left out.
int Scene::rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

std::shared_ptr<PhysicsWorld> Scene::physicsWorld() {
    if (!physics_) physics_ = std::make_shared<PhysicsWorld>(name_);
    return physics_;
}

void Scene::AddRoot(const std::shared_ptr<GameObject>& go) {
    Transform::NoteHierarchyChange();
    roots_.Add(go);
    go->scene_ = weak_from_this();
}

void Scene::RemoveRoot(const GameObject* go) { roots_.Remove(go); }

void Scene::DestroyAll() {
    // Destroying removes each root from the list; work on a copy.
    const auto items = roots_.Items();
    // The copies also own the objects, so each stays valid until the loop is done.
    const std::vector<std::shared_ptr<GameObject>> roots(items.begin(), items.end());
    for (auto& r : roots) EngineObject::Destroy(r);
    roots_.Take();
}

}  // namespace engine
