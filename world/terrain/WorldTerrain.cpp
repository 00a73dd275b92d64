/*
 * Keeps the terrain tiles around a moving point loaded and answers height queries from them.
 * UpdateTerran finds the tile and the 128-unit sub-square the point lies in, queues neighbours to
 * load or release, then works through both queues. GetHeight reads only tiles already registered
 * and never loads one. The tile map, the queues and the root transform are shared by all callers
 * through State, with no locking.
 */
#include "world/terrain/WorldTerrain.h"

#include <cmath>

#include "app/resources/ResourceManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/terrain/Terrain.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/StateRegistry.h"

namespace world {

namespace {

// Tiles are keyed by column × 65536 + row. The queues are sets, so queueing a key twice has no
// effect and keys come out in ascending order.
struct Registry {
    std::map<std::int32_t, WorldTerrain> tiles;
    std::shared_ptr<engine::Transform> root;
    std::set<std::int32_t> toLoad;
    std::set<std::int32_t> toRelease;
};

Registry& State() {
    static Registry r;
    // Runs once, on the first use of State. The reset assigns into the same object, so references
    // to the containers handed out by the accessors remain valid, though their contents are gone.
    static const bool registered = [] {
        platform::StateRegistry::Register("world.WorldTerrain", [] { r = Registry{}; });
        return true;
    }();
    (void)registered;
    return r;
}

bool InMap(int column, int row) {
    return column >= 0 && column <= WorldTerrain::kMaxTile && row >= 0 && row <= WorldTerrain::kMaxTile;
}

struct Offset {
    int x, z;
};
// An initializer_list only points at its elements; the static tables in ForSubSquare keep those
// arrays alive. In each table the two lists are disjoint and together cover all eight neighbours,
// so no tile is asked to load and release at once.
struct Neighbours {
    std::initializer_list<Offset> load;
    std::initializer_list<Offset> release;
};

// Tiles to load and to release by sub-square (4 × zq + xq), in queueing order.
const Neighbours& ForSubSquare(int q) {
    static const Neighbours corner0{{{-1, 0}, {-1, -1}, {0, -1}}, {{-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}}};
    static const Neighbours lowZ{{{0, -1}}, {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}}};
    static const Neighbours corner3{{{1, 0}, {1, -1}, {0, -1}}, {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}}};
    static const Neighbours lowX{{{-1, 0}}, {{-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}}};
    static const Neighbours centre{{}, {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}}};
    static const Neighbours highX{{{1, 0}}, {{1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}}};
    static const Neighbours corner12{{{-1, 0}, {-1, 1}, {0, 1}}, {{1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}}};
    static const Neighbours highZ{{{0, 1}}, {{1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}}};
    static const Neighbours corner15{{{1, 0}, {1, 1}, {0, 1}}, {{1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}}};
    // Sub-square 12 is zq = 3, xq = 0, the low-x, high-z corner, so it loads the neighbours at
    // (-1, 0), (-1, 1) and (0, 1). The four inner squares 5, 6, 9 and 10 fall to the default and
    // load none.
    switch (q) {
        case 0: return corner0;
        case 1: case 2: return lowZ;
        case 3: return corner3;
        case 4: case 8: return lowX;
        case 7: case 11: return highX;
        case 12: return corner12;
        case 13: case 14: return highZ;
        case 15: return corner15;
        default: return centre;
    }
}

// Tile column and row of a point; false for a negative or non-finite coordinate (no tile).
bool TileOf(const engine::Vector3& pos, int& ix, int& iz) {
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected too.
    if (!(pos.x >= 0.0f) || !(pos.z >= 0.0f) || !std::isfinite(pos.x) || !std::isfinite(pos.z)) return false;
    const std::int64_t x = platform::Numeric::TruncateToInt64(pos.x);
    const std::int64_t z = platform::Numeric::TruncateToInt64(pos.z);
    // Holds column and row to at most 65535 before the values are narrowed to int.
    if (x < 0 || z < 0 || x > 65535LL * WorldTerrain::kTileSize || z > 65535LL * WorldTerrain::kTileSize) return false;
    // The outputs are whole map units; callers divide by kTileSize for the tile and take the
    // remainder for the place inside it.
    ix = static_cast<int>(x);
    iz = static_cast<int>(z);
    return true;
}

}  // namespace

std::map<std::int32_t, WorldTerrain>& WorldTerrain::WorldTerrains() { return State().tiles; }
std::shared_ptr<engine::Transform>& WorldTerrain::terrainRoot() { return State().root; }
std::set<std::int32_t>& WorldTerrain::toLoadTerrains() { return State().toLoad; }
std::set<std::int32_t>& WorldTerrain::toReleaseTerrains() { return State().toRelease; }

std::string WorldTerrain::AssetName(int column, int row) {
    return "Terrain_2048_" + std::to_string(column) + "_" + std::to_string(row);
}

float WorldTerrain::GetHeight(const engine::Vector3& pos) {
    int x = 0, z = 0;
    if (!TileOf(pos, x, z)) return kNoGround;
    auto& tiles = State().tiles;
    const auto it = tiles.find(Key(x / kTileSize, z / kTileSize));
    // A tile that is still queued, or whose data failed to load, gives kNoGround as well.
    if (it == tiles.end() || !it->second.terrainData) return kNoGround;
    return it->second.terrainData->GetHeight(x % kTileSize, z % kTileSize);
}

void WorldTerrain::CheckNeedLoad(int x, int z, int offX, int offZ) {
    const int c = x + offX, r = z + offZ;
    if (!InMap(c, r)) return;
    const std::int32_t key = Key(c, r);
    if (State().tiles.count(key) == 0) State().toLoad.insert(key);
}

void WorldTerrain::CheckNeedRelease(int x, int z, int offX, int offZ) {
    const int c = x + offX, r = z + offZ;
    if (!InMap(c, r)) return;
    // Queued without looking whether the tile is registered; the release loop skips keys it cannot
    // find.
    State().toRelease.insert(Key(c, r));
}

void WorldTerrain::LoadTile(std::int32_t key, const std::string& asset, const engine::Vector3& at) {
    WorldTerrain tile;
    try {
        tile.terrainData = app::ResourceManager::Instance().LoadAsset<engine::TerrainData>(asset);
    } catch (const std::exception& e) {
        // A failed load is logged and the tile is registered with null data, so it is not tried
        // again on each update, only after it has been released.
        engine::Debug::LogWarning("terrain tile " + asset + " not loaded: " + e.what());
    }
    tile.terrainObj = engine::Terrain::CreateTerrainGameObject(tile.terrainData);
    if (const auto& root = State().root) tile.terrainObj->transform()->SetParent(root, true);
    tile.terrainObj->transform()->SetPosition(at);
    State().tiles[key] = std::move(tile);
}

void WorldTerrain::UpdateTerran(const engine::Vector3& pos, bool loadAll) {
    auto& s = State();
    int x = 0, z = 0;
    if (TileOf(pos, x, z)) {
        const int a = x / kTileSize, b = z / kTileSize;
        // An offset of 300 in x and 130 in z gives 4 × 1 + 2 = 6, a centre square.
        const int q = 4 * ((z % kTileSize) / 128) + (x % kTileSize) / 128;
        CheckNeedLoad(a, b, 0, 0);
        const auto& n = ForSubSquare(q);
        for (const auto& o : n.load) CheckNeedLoad(a, b, o.x, o.z);
        for (const auto& o : n.release) CheckNeedRelease(a, b, o.x, o.z);
        if (loadAll) {
            // Everything registered that this position does not keep goes in the same call.
            std::set<std::int32_t> keep{Key(a, b)};
            for (const auto& o : n.load) keep.insert(Key(a + o.x, b + o.z));
            for (const auto& [key, tile] : s.tiles) {
                if (keep.count(key) == 0) s.toRelease.insert(key);
            }
            // Drops requests left over from earlier calls, which the loop below would otherwise
            // load for a place already left behind.
            for (auto it = s.toLoad.begin(); it != s.toLoad.end();) {
                it = keep.count(*it) == 0 ? s.toLoad.erase(it) : std::next(it);
            }
        }
    }
    while (!s.toLoad.empty()) {
        const std::int32_t key = *s.toLoad.begin();  // the lowest queued key first
        // A key waiting from an earlier call may now be queued for release; loading wins for this
        // call, and a later update can release it.
        s.toRelease.erase(key);
        if (s.tiles.count(key) == 0) {
            // Undoes the key: 65538 is column 1, row 2.
            const int c = key / 65536, r = key % 65536;
            LoadTile(key, AssetName(c, r),
                     engine::Vector3(static_cast<float>(c * kTileSize), 0.0f, static_cast<float>(r * kTileSize)));
        }
        s.toLoad.erase(s.toLoad.begin());
        // Without loadAll one queued key is handled per call, which spreads the cost. With nothing
        // loaded, a point in the low corner of tile (5, 5) gets (4, 4), (4, 5) and (5, 4) first
        // and its own tile on the fourth call.
        if (!loadAll) break;
    }
    // Releases are not spread out: the whole queue is emptied in each call, even when the position
    // has no tile.
    if (!s.toRelease.empty()) {
        for (const std::int32_t key : s.toRelease) {
            const auto it = s.tiles.find(key);
            if (it == s.tiles.end()) continue;
            engine::EngineObject::Destroy(it->second.terrainObj);
            s.tiles.erase(it);
        }
        s.toRelease.clear();
    }
}

void WorldTerrain::LoadArenaTerrain() {
    // Takes key 0, the slot of column 0, row 0, so GetHeight finds the arena for points inside
    // that tile.
    LoadTile(0, "ArenaTerrain", engine::Vector3(0.0f, 0.0f, 0.0f));
}

void WorldTerrain::ReleaseAllTerrain() {
    auto& s = State();
    for (const auto& [key, tile] : s.tiles) {
        // Asset names are rebuilt from the keys, so the map is cleared only after this loop.
        app::ResourceManager::Instance().UnloadAsset(AssetName(key / 65536, key % 65536));
    }
    s.tiles.clear();
}

}  // namespace world
