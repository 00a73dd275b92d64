/*
 * Holds one terrain tile's meshes, drawing state and temporary render target. The low four bits of
 * terrainState hold the progress and the value 16 the destroy mark, so each changes without
 * touching the other. RVTTerrainManager asks NeedUpdate first, which may build a mesh, and calls
 * Update only on true.
 */
#include "world/render/RVTTerrain.h"

#include "world/render/MeshBuilders.h"

namespace world {

namespace {
constexpr std::int32_t kDestroyFlag = static_cast<std::int32_t>(RVTTerrainState::WaitDestroy);
}  // namespace

RVTTerrain::RVTTerrain() : renderTexture(engine::RenderTexture::GetTemporary(1024, 1024, 0, engine::RenderTextureFormat::ARGB32)) {}

RVTTerrain::~RVTTerrain() { engine::RenderTexture::ReleaseTemporary(renderTexture); }

bool RVTTerrain::Visible() const { return (terrainState & 0xF) != 0; }

bool RVTTerrain::NeedUpdate(TerrainLOD lod) {
    // A marked tile is at 16 or more whatever its progress, so no mesh is built for it.
    if (terrainState > 15) return false;
    const auto level = static_cast<std::int32_t>(lod);
    // Only the first two levels have meshes; the map-texture level has nothing to build.
    if (level < 0 || level >= kLevels) return false;
    auto& mesh = meshs[static_cast<std::size_t>(level)];
    // A failed build leaves the slot null and is tried again on the next call. Finished tiles get
    // here too, so a level change still builds their mesh.
    if (!mesh) {
        mesh = RVTTerrainLibrary::CreateMeshFromHeightMap(heightMap.get(), LodSteps[static_cast<std::size_t>(level)], 0, 0,
                                                          256, 256);
    }
    return terrainState < static_cast<std::int32_t>(RVTTerrainState::All_Done);
}

bool RVTTerrain::Update(TerrainLOD) {
    // The mark is carried over: 17 splits into 16 and 1 and becomes 18.
    const std::int32_t flags = terrainState & ~0xF;
    switch (terrainState & 0xF) {
        case static_cast<std::int32_t>(RVTTerrainState::Init):
            terrainState = flags | static_cast<std::int32_t>(RVTTerrainState::BaseRT_Drawing);
            return true;
        case static_cast<std::int32_t>(RVTTerrainState::BaseRT_Drawing):
            terrainState = flags | static_cast<std::int32_t>(RVTTerrainState::Decal_Drawing);
            return true;
        case static_cast<std::int32_t>(RVTTerrainState::Decal_Drawing):
            terrainState = flags | static_cast<std::int32_t>(RVTTerrainState::All_Done);
            return false;
        default:
            return false;
    }
}

// Progress survives the mark: 18 goes back to 2, not to Init.
void RVTTerrain::Reuse() { terrainState &= ~kDestroyFlag; }

bool RVTTerrain::MarkDestroy() {
    terrainState |= kDestroyFlag;
    return true;
}

}  // namespace world
