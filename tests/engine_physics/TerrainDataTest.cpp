// Height maps: the asset file, lookups at integer points, pixel reads, and the terrain's collider.
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/engine/AssetLoaders.h"
#include "platform/engine/Debug.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/terrain/Terrain.h"
#include "tests/engine_physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::TerrainData;
using engine::Vector3;

// The steps differ, 7 per x and 13 per z, so swapped axes give different heights. The largest
// sample is 512 × 20 = 10240, so the modulo never wraps at this size.
std::shared_ptr<TerrainData> Tile() {
    // 513 samples a side over 512 units: one sample per world unit, as a map tile is.
    std::vector<std::uint16_t> samples(513u * 513u);
    // Samples are stored row by row, with x running fastest.
    for (int z = 0; z < 513; ++z)
        for (int x = 0; x < 513; ++x) samples[static_cast<std::size_t>(z) * 513 + x] = static_cast<std::uint16_t>((x * 7 + z * 13) % 65536);
    return TerrainData::Create("tile", 513, 513, Vector3(512, 300, 512), std::move(samples));
}

TEST_F(PhysicsTest, HeightMapFileRoundTripsAndLooksUpSamples) {
    auto tile = Tile();
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->resolutionX(), 513);
    EXPECT_FLOAT_EQ(tile->spacingX(), 1.0f);
    const std::string bytes = tile->Encode();
    // Each sample takes two bytes after the fixed header.
    EXPECT_EQ(bytes.size(), TerrainData::kHeaderSize + 2u * 513u * 513u);
    std::string why;
    auto back = TerrainData::Read("tile", bytes, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->Encode(), bytes);
    for (const auto& [x, z] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {511, 511}, {512, 512}, {100, 400}}) {
        // A sample is a fraction of the full height of 300: at (100, 400) it is 700 + 5200 = 5900,
        // giving 5900 / 65535 × 300, about 27.01.
        const float want = static_cast<float>((x * 7 + z * 13) % 65536) / 65535.0f * 300.0f;
        EXPECT_FLOAT_EQ(back->GetHeight(x, z), want) << x << "," << z;
    }
    // Outside the grid the edge sample answers.
    EXPECT_EQ(back->GetHeight(-5, 3), back->GetHeight(0, 3));
    EXPECT_EQ(back->GetHeight(9999, 600), back->GetHeight(512, 512));
    // Each axis is clamped on its own, here to x = 0 and z = 512. The extreme ints would overflow
    // index arithmetic done before the clamp.
    EXPECT_EQ(back->GetHeight(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()), back->GetHeight(0, 512));

    // Through the asset loaders, by kind.
    auto asset = std::dynamic_pointer_cast<TerrainData>(engine::AssetLoaders::Instance().Load("heightmap", "tile", bytes));
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->GetName(), "tile");
}

TEST_F(PhysicsTest, HeightMapReaderRefusesBrokenFiles) {
    // Each case below damages this valid file in one way, so a refusal can be traced to that one
    // fault.
    const std::string good = MakeHeights(4, [](int, int) { return 1.0f; })->Encode();
    // Overwrites four bytes at the offset, lowest byte first, which is the file's byte order.
    auto withU32 = [&](std::size_t at, std::uint32_t v) {
        std::string s = good;
        for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
        return s;
    };
    // Copies the float's bits unchanged, so that NaN and infinity can be written as well.
    auto withFloat = [&](std::size_t at, float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return withU32(at, bits);
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The two-byte strings pass their length because a plain literal would end at its zero byte.
    // Offsets 8 and 12 hold the resolutions, and 16, 20 and 24 the size in x, y and z.
    const Case cases[] = {
        {"empty", ""},
        {"short header", good.substr(0, 20)},
        {"magic", "XMAP" + good.substr(4)},
        {"version", good.substr(0, 4) + std::string("\x02\x00", 2) + good.substr(6)},
        {"reserved", good.substr(0, 6) + std::string("\x10\x00", 2) + good.substr(8)},
        {"resolution 1", withU32(8, 1)},
        {"resolution too big", withU32(12, TerrainData::kMaxResolution + 1)},
        {"resolution overflow", withU32(8, 0xffffffffu)},
        {"size nan", withFloat(16, std::numeric_limits<float>::quiet_NaN())},
        {"size inf", withFloat(20, std::numeric_limits<float>::infinity())},
        {"size zero", withFloat(24, 0.0f)},
        {"height negative", withFloat(20, -1.0f)},
        {"truncated", good.substr(0, good.size() - 1)},
        {"trailing", good + "x"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(TerrainData::Read("bad", c.bytes, &why)) << c.name;
        // A refusal must also give its reason.
        EXPECT_FALSE(why.empty()) << c.name;
    }
    engine::LogCapture log;
    EXPECT_FALSE(engine::AssetLoaders::Instance().Load("heightmap", "bad", "nothing"));
    // The loader reports the failure in the log, under the asset's name.
    EXPECT_TRUE(log.Contains("bad"));
    // A 4 × 4 map needs 16 samples, and 15 are given.
    EXPECT_FALSE(TerrainData::Create("bad", 4, 4, Vector3(1, 1, 1), std::vector<std::uint16_t>(15)));
}

TEST_F(PhysicsTest, HeightMapPixelsHoldTheHeightInRgb) {
    struct Case {
        float height;
        // The expected red, green and blue bytes read as one number: 100000 plus the height in
        // tenths, so 12.3 gives 100000 + 123 = 100123.
        std::uint32_t code;
    };
    // Heights of a sample s are s / 65535 × 6553.5, so s itself is the height in tenths.
    const Case cases[] = {{0.0f, 100000}, {12.3f, 100123}, {6553.5f, 165535}};
    for (const Case& c : cases) {
        // Rounds instead of truncating, because 12.3 has no exact float value and its product with
        // 10 could fall just below 123.
        const auto s = static_cast<std::uint16_t>(std::lround(c.height * 10.0f));
        auto data = TerrainData::Create("px", 2, 2, Vector3(1, 6553.5f, 1), std::vector<std::uint16_t>(4, s));
        ASSERT_TRUE(data);
        const engine::Color32 p = data->GetPixel32(1, 1);
        EXPECT_EQ((std::uint32_t{p.r} << 16) | (std::uint32_t{p.g} << 8) | p.b, c.code) << c.height;
        EXPECT_EQ(p.a, 255);
        // Decoded as the mesh builder does it.
        EXPECT_NEAR((p.r * 65536.0 + p.g * 256.0 + p.b) * 0.1 - 10000.0, c.height, 0.051);
    }
    // Codes beyond 24 bits are clamped.
    auto tall = TerrainData::Create("tall", 2, 2, Vector3(1, 3.0e6f, 1), std::vector<std::uint16_t>(4, 65535));
    // The height would need the code (3,000,000 + 10,000) × 10 = 30,100,000, above the 24-bit
    // limit of 16,777,215. Dropping the extra bits instead of clamping would yield a wrong, lower
    // height.
    const engine::Color32 p = tall->GetPixel32(0, 0);
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 255);
    EXPECT_EQ(p.b, 255);
}

TEST_F(PhysicsTest, TerrainColliderMatchesTheSamplesAtIntegerPoints) {
    auto tile = Tile();
    auto go = engine::Terrain::CreateTerrainGameObject(tile);
    // Sample (x, z) now lies at world (512 + x, 1024 + z), which is where the rays below are
    // aimed.
    go->transform()->SetPosition(Vector3(512, 0, 1024));
    ASSERT_TRUE(go->GetComponent<engine::Terrain>());
    EXPECT_EQ(go->GetComponent<engine::Terrain>()->terrainData(), tile);
    for (const auto& [x, z] : std::vector<std::pair<int, int>>{{0, 0}, {10, 20}, {300, 7}, {511, 511}, {1, 511}}) {
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast(engine::Ray(Vector3(512.0f + x, 1000, 1024.0f + z), Vector3(0, -1, 0)), hit))
            << x << "," << z;
        // The rays fall exactly on samples, so the expected height needs no interpolation between
        // neighbours.
        EXPECT_NEAR(hit.point.y, tile->GetHeight(x, z), 0.01f) << x << "," << z;
    }
    // Rotation and scale of the object do not turn or stretch the field.
    go->transform()->SetLocalScale(Vector3(2, 2, 2));
    go->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    engine::RaycastHit hit;
    // World (522, 1044) is still sample (10, 20), whose value 70 + 260 = 330 gives a height of
    // about 1.51. If the scale applied, the height would double.
    ASSERT_TRUE(engine::Physics::Raycast(engine::Ray(Vector3(522, 1000, 1044), Vector3(0, -1, 0)), hit));
    EXPECT_NEAR(hit.point.y, tile->GetHeight(10, 20), 0.01f);
    // The field still begins at x = 512, so a ray one unit before that edge finds nothing.
    EXPECT_FALSE(engine::Physics::Raycast(engine::Ray(Vector3(511, 1000, 1044), Vector3(0, -1, 0)), hit));
}

}  // namespace
}  // namespace physicstest
