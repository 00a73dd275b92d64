#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/ui/Material.h"

namespace world {

enum class RVTTerrainState : std::int32_t { Init = 0, BaseRT_Drawing = 1, Decal_Drawing = 2, All_Done = 8, WaitDestroy = 16 };

// Levels of the camera-driven terrain; the tiles keep meshes for the first two.
enum class TerrainLOD : std::int32_t { LOW = 0, HIGHT = 1, ReplaceMapTexture = 2 };

// One 512-unit tile of the camera-driven terrain renderer: a mesh per level of detail made on
// demand from its height map, and a state stepped once per manager frame. It holds a temporary
// 1024 × 1024 colour target from construction to destruction. Main thread only.
class RVTTerrain {
public:
    static constexpr std::array<std::int32_t, 4> LodSteps = {1, 8, 16, 32};
    static constexpr int kLevels = 2;

    RVTTerrain();
    ~RVTTerrain();
    RVTTerrain(const RVTTerrain&) = delete;
    RVTTerrain& operator=(const RVTTerrain&) = delete;

    // The state's low four bits are not 0.
    bool Visible() const;
    // Unless marked for destruction, builds the level's mesh when missing; true while the tile
    // has not reached All_Done. A level without a mesh slot (ReplaceMapTexture) needs nothing.
    bool NeedUpdate(TerrainLOD lod);
    // One step of the state: Init → BaseRT_Drawing and BaseRT_Drawing → Decal_Drawing answer
    // true, Decal_Drawing → All_Done and every other state false.
    bool Update(TerrainLOD lod);
    void Reuse();
    bool MarkDestroy();

    std::int32_t terrainState = static_cast<std::int32_t>(RVTTerrainState::Init);
    std::array<std::shared_ptr<engine::Mesh>, kLevels> meshs;
    std::shared_ptr<engine::Material> drawTerrainMat;
    std::shared_ptr<engine::Texture2D> heightMap;
    std::vector<std::shared_ptr<engine::Texture2D>> slotTextures;
    std::shared_ptr<engine::Texture2D> controlTexture;
    std::shared_ptr<engine::RenderTexture> renderTexture;
};

}  // namespace world
