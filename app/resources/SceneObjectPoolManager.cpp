/*
 * Keeps one stack of parked objects per asset name: CacheObject deactivates and pushes,
 * GetSceneObject pops and activates. Both create the name's pool on first use, while FindPool does
 * not.
 */
#include "app/resources/SceneObjectPoolManager.h"

#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"

namespace app {

SceneObjectPoolManager& SceneObjectPoolManager::Instance() {
    static SceneObjectPoolManager* instance = [] {
        auto* m = new SceneObjectPoolManager();
        // The reset empties the pools but keeps the instance, so references to the manager stay
        // valid.
        platform::StateRegistry::Register("app.SceneObjectPoolManager",
                                          [] { SceneObjectPoolManager::Instance().goPools.clear(); });
        return m;
    }();
    return *instance;
}

std::shared_ptr<engine::GameObject> SceneObjectPoolManager::GetSceneObject(const std::string& name) {
    auto& pool = goPools[name];
    auto obj = pool.Pop();
    // Only one object is popped per call: a destroyed one yields null even if live ones lie
    // beneath it, and the next call reaches those.
    if (!engine::Alive(obj)) return nullptr;
    obj->SetActive(true);
    return obj;
}

void SceneObjectPoolManager::CacheObject(const std::string& name, const std::shared_ptr<engine::GameObject>& obj,
                                         const std::shared_ptr<engine::Transform>& parent) {
    auto& pool = goPools[name];
    if (!engine::Alive(obj)) {
        engine::Debug::LogWarning("CacheObject: the object to park under " + name + " is gone");
        return;
    }
    obj->transform()->SetParent(parent);
    obj->SetActive(false);
    pool.Push(obj);
}

void SceneObjectPoolManager::ClearAllPoolWhenExitMap() { goPools.clear(); }

const SceneObjectPool* SceneObjectPoolManager::FindPool(const std::string& name) const {
    auto it = goPools.find(name);
    return it == goPools.end() ? nullptr : &it->second;
}

}  // namespace app
