#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "app/resources/SceneObjectPool.h"
#include "platform/engine/Transform.h"

namespace app {

// Parked scene objects by asset name, so that objects that come and go often are reused instead of
// being copied from their templates again.
class SceneObjectPoolManager {
public:
    static SceneObjectPoolManager& Instance();

    // An object from the pool of the name, activated; none when the pool is empty or its top object
    // was destroyed while parked (that object does not go back).
    std::shared_ptr<engine::GameObject> GetSceneObject(const std::string& name);
    // Parks an object: under `parent` (none: the top level of its scene), deactivated, on the pool.
    void CacheObject(const std::string& name, const std::shared_ptr<engine::GameObject>& obj,
                     const std::shared_ptr<engine::Transform>& parent);
    // Forgets every pool; the parked objects stay where they are and go with their parent.
    void ClearAllPoolWhenExitMap();

    const SceneObjectPool* FindPool(const std::string& name) const;

    std::unordered_map<std::string, SceneObjectPool> goPools;

private:
    SceneObjectPoolManager() = default;
};

}  // namespace app
