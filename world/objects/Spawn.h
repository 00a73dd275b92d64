#pragma once

#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"

namespace crowd {
class TroopManager;
}

namespace world {

// A new live copy of the asset's template at a world position and rotation, then put under
// `parent` keeping that world placement (no parent: the top level). None when the asset is missing.
std::shared_ptr<engine::GameObject> SpawnAsset(const std::string& assetName, const engine::Vector3& position,
                                               const engine::Quaternion& rotation,
                                               const std::shared_ptr<engine::Transform>& parent = nullptr);
// Destroys the object when it still exists.
void DestroyIfAlive(const std::shared_ptr<engine::GameObject>& object);
// The crowd manager of the current map, or none.
::crowd::TroopManager* CurrentCrowd();

}  // namespace world
