#pragma once

#include <memory>

#include "platform/engine/Transform.h"

namespace app {

// A scene module: entered once its scene has loaded, ticked by the scene switcher while it is
// ready (world map and arena only), exited before the next scene loads.
class MapModule : public std::enable_shared_from_this<MapModule> {
public:
    virtual ~MapModule() = default;

    virtual void OnEnter() = 0;
    virtual void OnExit() = 0;
    virtual void Update() = 0;

    // Filled by the world-map and arena modules from their loaded scene.
    std::shared_ptr<engine::Transform> evnObjectRoot;      // root "Environment"
    std::shared_ptr<engine::Transform> movableObjectTran;  // root "MovableObject"
    std::shared_ptr<engine::Transform> roadRoot;           // "Environment/Road"
    std::shared_ptr<engine::Transform> colliderRootTran;   // created "Collider Root"
};

}  // namespace app
