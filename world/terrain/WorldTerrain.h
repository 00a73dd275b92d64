#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/terrain/TerrainData.h"

namespace world {

// One loaded 512-unit terrain tile, and through its statics the registry of the tiles kept around
// the own troop. Main thread only.
class WorldTerrain {
public:
    static constexpr int kTileSize = 512;
    static constexpr int kMaxTile = 15;
    static constexpr float kNoGround = 10.0f;

    std::shared_ptr<engine::TerrainData> terrainData;  // none when the tile's asset is missing
    std::shared_ptr<engine::GameObject> terrainObj;

    // Ground height under (x, z); 10 where no tile with a height map is registered, and for a
    // negative or non-finite coordinate.
    static float GetHeight(const engine::Vector3& pos);
    static void UpdateTerran(const engine::Vector3& pos, bool loadAll);
    static void CheckNeedLoad(int x, int z, int offX, int offZ);
    static void CheckNeedRelease(int x, int z, int offX, int offZ);
    static void LoadArenaTerrain();
    static void ReleaseAllTerrain();

    static std::int32_t Key(int column, int row) { return column * 65536 + row; }
    static std::string AssetName(int column, int row);

    static std::map<std::int32_t, WorldTerrain>& WorldTerrains();
    static std::shared_ptr<engine::Transform>& terrainRoot();
    static std::set<std::int32_t>& toLoadTerrains();
    static std::set<std::int32_t>& toReleaseTerrains();

private:
    static void LoadTile(std::int32_t key, const std::string& asset, const engine::Vector3& at);
};

}  // namespace world
