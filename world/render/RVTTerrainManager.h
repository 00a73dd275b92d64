#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/CommandBuffer.h"
#include "world/render/DrawDecalInCamera.h"
#include "world/render/RVTTerrain.h"

namespace world {

// The camera-driven terrain renderer: keeps the 512-unit tiles around the looked-at point, as
// many on each side as the level asks, steps their states once a frame and draws the visible
// ones through one command buffer attached to the main camera after its opaque geometry. Made on
// first use of Instance; reset with the process state (which detaches the buffer and destroys the
// decal tool's object). Main thread only.
class RVTTerrainManager {
public:
    static constexpr std::array<std::int32_t, 4> visionField = {1, 2, 4, 8};
    // Tiles per side of the map.
    static constexpr std::int32_t kTilesPerSide = 16;

    static RVTTerrainManager& Instance();
    ~RVTTerrainManager();
    RVTTerrainManager(const RVTTerrainManager&) = delete;
    RVTTerrainManager& operator=(const RVTTerrainManager&) = delete;

    void SetMainCamera(const std::shared_ptr<engine::Camera>& _camera) { mainCamera = _camera; }
    void UpdateCameraVisualField(const engine::Vector3& cameraLookAtPosition, float cameraHeight);
    void Update();
    void EnableDraw(bool _enable);

    static std::int32_t Key(std::int32_t column, std::int32_t row) { return column * 256 + row; }

    std::shared_ptr<engine::Camera> mainCamera;
    std::map<std::int32_t, std::unique_ptr<RVTTerrain>> terrains;
    std::vector<std::int32_t> destroyList;
    std::shared_ptr<engine::CommandBuffer> drawTerrainCommandBuffer;
    TerrainLOD terrainLOD = TerrainLOD::LOW;
    bool terrainShowing = false;
    engine::Vector2 terrainLastIndex{-1.0f, -1.0f};
    bool needUpdateTerrains = false;
    bool needUpdateCommandBuffer = false;
    // Found in a copy of the built-in resource "DrawTerrainDecal"; none when it is missing.
    std::shared_ptr<DrawDecalInCamera> drawDecalTool;

private:
    RVTTerrainManager();
    void Attach(bool on);

    std::shared_ptr<engine::GameObject> decalObject_;
};

}  // namespace world
