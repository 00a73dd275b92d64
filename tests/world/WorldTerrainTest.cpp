/*
 * Checks which height tiles are kept loaded around a moving point and what height is read from
 * them. UpdateTerran works out the tile and the part of it the point is in, then fills a load
 * queue and a release queue against the static registry. With true it empties the load queue at
 * once, with false it spreads the loading over calls. GetHeight reads just the registry, so a
 * position has to be loaded first, and answers 10 wherever there is no data.
 */
#include <cmath>
#include <limits>
#include <set>

#include "tests/world/WorldFixture.h"
#include "world/terrain/WorldTerrain.h"

namespace {

using world::WorldTerrain;

// The registry as a set of keys, so that a failed comparison prints which tiles differ.
std::set<std::int32_t> Registered() {
    std::set<std::int32_t> keys;
    for (const auto& [k, t] : WorldTerrain::WorldTerrains()) keys.insert(k);
    return keys;
}
std::int32_t K(int c, int r) { return WorldTerrain::Key(c, r); }

class WorldTerrainTest : public worldtest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                AddHeightMap(WorldTerrain::AssetName(c, r), [c, r](int x, int z) {
                    // Column and row are part of the height, so reading the wrong tile gives a
                    // wrong value, and the pattern changes with x and z to expose a swapped or
                    // shifted sample.
                    return static_cast<float>(c * 10 + r) + static_cast<float>((x + 2 * z) % 7);
                });
        AddHeightMap("ArenaTerrain", [](int, int) { return 42.0f; });
        UsePack();
    }
};

TEST_F(WorldTerrainTest, CornerOfTheMapLoadsOnlyItsOwnTile) {
    // The point is in the low corner of tile (0, 0), where the neighbours would have index -1.
    // Those are off the map and must not be queued.
    WorldTerrain::UpdateTerran({100, 10, 100}, true);
    EXPECT_EQ(Registered(), (std::set<std::int32_t>{K(0, 0)}));
    EXPECT_TRUE(WorldTerrain::toLoadTerrains().empty());
}

// A tile is split into 4 by 4 sub-squares of 128 units. For 1000 the offset is 488, index 3 on
// both axes, so 3 * 4 + 3 = 15. For 800 it is 288, index 2, giving the inner square 10, which
// needs no neighbours.
TEST_F(WorldTerrainTest, SubSquareCornerQueuesThreeNeighboursAndReleasesTheRest) {
    WorldTerrain::UpdateTerran({600, 10, 600}, true);  // tile (1, 1), sub-square 0
    EXPECT_EQ(Registered(), (std::set<std::int32_t>{K(0, 0), K(0, 1), K(1, 0), K(1, 1)}));
    // (1000, 1000) is sub-square 15 of tile (1, 1): (2, 1), (2, 2), (1, 2) load, the low side goes.
    WorldTerrain::UpdateTerran({1000, 10, 1000}, true);
    EXPECT_EQ(Registered(), (std::set<std::int32_t>{K(1, 1), K(2, 1), K(2, 2), K(1, 2)}));
    // Sub-square 10 of the same tile: the corner neighbours are released, nothing loads.
    WorldTerrain::UpdateTerran({800, 10, 800}, false);
    EXPECT_EQ(Registered(), (std::set<std::int32_t>{K(1, 1)}));
}

TEST_F(WorldTerrainTest, PerFrameCallsLoadOneTileEachLowestKeyFirst) {
    // The tile under the point is loaded in the first call; its three neighbours wait in the queue
    // and come one per call, (1, 2) before (2, 1) because its key is lower.
    WorldTerrain::UpdateTerran({1000, 10, 1000}, false);
    EXPECT_EQ(Registered(), (std::set<std::int32_t>{K(1, 1)}));
    EXPECT_EQ(WorldTerrain::toLoadTerrains().size(), 3u);
    WorldTerrain::UpdateTerran({1000, 10, 1000}, false);
    EXPECT_EQ(Registered(), (std::set<std::int32_t>{K(1, 1), K(1, 2)}));
    WorldTerrain::UpdateTerran({1000, 10, 1000}, false);
    WorldTerrain::UpdateTerran({1000, 10, 1000}, false);
    EXPECT_EQ(Registered(), (std::set<std::int32_t>{K(1, 1), K(2, 1), K(2, 2), K(1, 2)}));
}

TEST_F(WorldTerrainTest, LoadAllReleasesEveryTileTheNewPositionDoesNotNeed) {
    WorldTerrain::UpdateTerran({1000, 10, 1000}, true);
    WorldTerrain::UpdateTerran({1800, 10, 300}, true);  // tile (3, 0), centre: far from the old ones
    EXPECT_EQ(Registered(), (std::set<std::int32_t>{K(3, 0)}));
    EXPECT_TRUE(WorldTerrain::toLoadTerrains().empty());
    EXPECT_TRUE(WorldTerrain::toReleaseTerrains().empty());
}

TEST_F(WorldTerrainTest, HeightReadsTheSampleUnderThePointWithoutInterpolation) {
    WorldTerrain::UpdateTerran({600, 10, 600}, true);
    // Tile (1, 1) starts at 512, so the sample is (88, 188) and the height is 11 + 464 % 7 = 13.
    // The tolerance covers the 16-bit rounding.
    EXPECT_NEAR(WorldTerrain::GetHeight({600.9f, 0, 700.2f}), 11.0f + static_cast<float>((88 + 2 * 188) % 7), 0.01f);
    EXPECT_NEAR(WorldTerrain::GetHeight({600.0f, 99, 700.0f}), WorldTerrain::GetHeight({600.99f, 0, 700.99f}), 0.0f);
    EXPECT_EQ(WorldTerrain::GetHeight({1500, 0, 1500}), 10.0f);  // not registered
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // A negative value such as -0.5 would be cut to 0 and look like tile 0, and NaN or infinity
    // has no valid integer form, so such points must be refused before the conversion.
    for (const engine::Vector3 p : {engine::Vector3(-0.5f, 0, 10), engine::Vector3(-300, 0, 10),
                                    engine::Vector3(10, 0, -511), engine::Vector3(nan, 0, 10),
                                    engine::Vector3(10, 0, inf), engine::Vector3(-inf, 0, 10)}) {
        EXPECT_EQ(WorldTerrain::GetHeight(p), 10.0f);
        WorldTerrain::UpdateTerran(p, true);  // queues nothing, keeps what is loaded
    }
    EXPECT_EQ(Registered().size(), 4u);
}

TEST_F(WorldTerrainTest, MissingTileIsRegisteredWithoutHeightMap) {
    // Swaps the pack for an empty one, so the tile's asset can't be found.
    assets.clear();
    UsePack();
    engine::LogCapture quiet;
    WorldTerrain::UpdateTerran({100, 10, 100}, true);
    ASSERT_EQ(Registered(), (std::set<std::int32_t>{K(0, 0)}));
    // The entry exists with a null height map, so finding a key in the registry is not enough to
    // read a height.
    EXPECT_EQ(WorldTerrain::WorldTerrains().at(K(0, 0)).terrainData, nullptr);
    EXPECT_EQ(WorldTerrain::GetHeight({100, 0, 100}), 10.0f);
}

// The arena is a single tile stored under key 0. x 600 is beyond its 512 units and gets the
// default height.
TEST_F(WorldTerrainTest, ArenaTileAndReleaseAll) {
    WorldTerrain::LoadArenaTerrain();
    EXPECT_NEAR(WorldTerrain::GetHeight({300, 0, 300}), 42.0f, 0.01f);
    EXPECT_EQ(WorldTerrain::GetHeight({600, 0, 300}), 10.0f);
    const auto obj = WorldTerrain::WorldTerrains().at(0).terrainObj;
    WorldTerrain::ReleaseAllTerrain();
    EXPECT_TRUE(Registered().empty());
    EXPECT_TRUE(obj->IsAlive());  // the scene being left owns the objects
}

// Unlike ReleaseAllTerrain, a release through the queue destroys the object. It happens within the
// same call, even when loading is spread over frames.
TEST_F(WorldTerrainTest, QueuedReleaseDestroysTheTileObject) {
    WorldTerrain::UpdateTerran({600, 10, 600}, true);
    const auto obj = WorldTerrain::WorldTerrains().at(K(0, 0)).terrainObj;
    WorldTerrain::UpdateTerran({800, 10, 800}, false);
    EXPECT_FALSE(obj->IsAlive());
}

}  // namespace
