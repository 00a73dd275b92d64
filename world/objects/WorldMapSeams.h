#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"

namespace world {

class FogOfWar;
class MapRender;

// What the world objects and the movement take from the world map module, the camera and the HUD,
// which fill these when they start. The defaults do nothing: no renderer, no fog, no camera, the
// mini map does not follow.
struct WorldMapSeams {
    // The world map module's renderer and fog (none when there is no world map module).
    std::function<MapRender*()> worldMapRender;
    std::function<FogOfWar*()> worldMapFog;
    // The arena module's renderer (none outside the arena).
    std::function<MapRender*()> arenaMapRender;
    // The current scene module is the world map module.
    std::function<bool()> worldMapIsCurrent;
    // The world map module's environment root (parent of effects).
    std::function<std::shared_ptr<engine::Transform>()> environmentRoot;
    // The main camera's transform (for the world-space widgets); none without a camera.
    std::function<std::shared_ptr<engine::Transform>()> mainCamera;
    // The HUD's mini map follows the troop (OuterCity.MoveMap).
    std::function<void(const engine::Vector3&)> hudMoveMap;

    // The process-wide seams (reset with the world objects' state).
    static WorldMapSeams& Current();
};

}  // namespace world
