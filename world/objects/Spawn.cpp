/*
 * Creates and destroys scene objects for the map code and finds the crowd manager; failures to
 * load come back as null, so callers test the result.
 */
#include "world/objects/Spawn.h"

#include "app/boot/GameBoot.h"
#include "app/resources/ResourceManager.h"
#include "crowd/TroopManager.h"
#include "platform/engine/Debug.h"

namespace world {

std::shared_ptr<engine::GameObject> SpawnAsset(const std::string& assetName, const engine::Vector3& position,
                                               const engine::Quaternion& rotation,
                                               const std::shared_ptr<engine::Transform>& parent) {
    std::shared_ptr<engine::GameObject> tmpl;
    try {
        tmpl = app::ResourceManager::Instance().LoadAsset<engine::GameObject>(assetName);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning("world object asset " + assetName + ": " + e.what());
        return nullptr;
    }
    if (!tmpl) return nullptr;
    auto go = engine::GameObject::Instantiate(tmpl);
    // World position and rotation are set while the copy has no new parent; attaching afterwards
    // with true keeps them, whatever the parent's own transform is.
    go->transform()->SetPosition(position);
    go->transform()->SetRotation(rotation);
    if (parent) go->transform()->SetParent(parent, true);
    return go;
}

void DestroyIfAlive(const std::shared_ptr<engine::GameObject>& object) {
    if (engine::Alive(object)) engine::EngineObject::Destroy(object);
}

::crowd::TroopManager* CurrentCrowd() {
    // The cast gives null both for no manager and for one of another type. The pointer does not
    // own the manager.
    return dynamic_cast<::crowd::TroopManager*>(app::GameBoot::troopManager.get());
}

}  // namespace world
