#include <cmath>
#include <cstring>
#include <algorithm>
#include <functional>

#include "platform/engine/Debug.h"
#include "platform/engine/nav/NavMesh.h"
#include "platform/engine/terrain/TerrainData.h"
#include "tests/engine_nav/NavFixture.h"
#include "tests/support/BuiltPack.h"

using namespace engine;
using navtest::NavTest;

namespace {

void PutU32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// Offsets in the file form: magic, version, 11 floats, vertsPerPoly, vertCount.
constexpr std::size_t kVertCountAt = 4 + 4 + 11 * 4 + 4;

}  // namespace

TEST_F(NavTest, FileRoundTripKeepsTheMeshAndItsRoutes) {
    const auto& mesh = navtest::WalledFloor();
    const std::string bytes = NavMeshData::Serialize(mesh);
    auto read = NavMeshData::FromBytes("WalledFloor", bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mesh().verts, mesh.verts);
    EXPECT_EQ(read->mesh().polys, mesh.polys);
    EXPECT_EQ(read->mesh().detailVerts, mesh.detailVerts);
    EXPECT_EQ(read->mesh().detailTris, mesh.detailTris);
    EXPECT_EQ(read->ToBytes(), bytes);
    ASSERT_TRUE(NavMesh::AddNavMeshData(read).valid());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({5, 0, 5}, {35, 0, 5}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_GE(path.corners.size(), 4u);  // start, round the wall's end, goal
}

// Each damage is refused whole with one log line naming the asset; none reaches the path finding.
TEST_F(NavTest, DamagedFilesAreRefused) {
    const auto& good = navtest::WalledFloor();
    const std::string bytes = NavMeshData::Serialize(good);
    const std::size_t npolys = good.polyCount();
    const std::size_t nvp = good.vertsPerPoly;
    struct Case {
        const char* what;
        std::function<std::string()> make;
    };
    auto mutated = [&](std::function<void(NavMeshData::Mesh&)> f) {
        return [&good, f] {
            NavMeshData::Mesh m = good;
            f(m);
            return NavMeshData::Serialize(m);
        };
    };
    const Case cases[] = {
        {"empty", [] { return std::string(); }},
        {"magic", [&] { std::string b = bytes; b[0] = 'X'; return b; }},
        {"version", [&] { std::string b = bytes; PutU32(b, 4, 2); return b; }},
        {"cut in the header", [&] { return bytes.substr(0, 20); }},
        {"cut in the polygons", [&] { return bytes.substr(0, bytes.size() / 2); }},
        {"cut by one byte", [&] { return bytes.substr(0, bytes.size() - 1); }},
        {"trailing byte", [&] { return bytes + "x"; }},
        {"huge vertex count", [&] { std::string b = bytes; PutU32(b, kVertCountAt, 0xfffffff0u); return b; }},
        {"vertex out of range", mutated([&](auto& m) { m.polys[0] = static_cast<std::uint16_t>(m.vertCount()); })},
        {"two-vertex polygon", mutated([&](auto& m) {
             for (std::size_t j = 2; j < nvp; ++j) m.polys[j] = NavMeshData::kNoIndex;
         })},
        {"neighbour out of range", mutated([&](auto& m) { m.polys[nvp] = static_cast<std::uint16_t>(npolys); })},
        {"area above 63", mutated([](auto& m) { m.areas[0] = 64; })},
        {"vertices per polygon", mutated([](auto& m) { m.vertsPerPoly = 7; })},
        {"non-finite bounds", mutated([](auto& m) { m.bmax[1] = INFINITY; })},
        {"zero cell size", mutated([](auto& m) { m.cellSize = 0.0f; })},
        {"too many cells", mutated([](auto& m) { m.cellSize = 1e-6f; })},
        {"detail vertex far away", mutated([](auto& m) { m.detailVerts[0] = 1e30f; })},
        {"detail vertex not finite", mutated([](auto& m) { m.detailVerts[1] = std::nanf(""); })},
        {"detail triangle index", mutated([](auto& m) { m.detailTris[0] = 255; })},
        {"degenerate detail triangle", mutated([](auto& m) { m.detailTris[1] = m.detailTris[0]; })},
        // Found by the fuzz target: the path finding's nearest-edge search read through a null
        // pointer for a polygon whose detail triangles mark no boundary edge.
        {"no boundary edge", mutated([](auto& m) {
             for (std::uint32_t t = 0; t < m.detailMeshes[3]; ++t) m.detailTris[(m.detailMeshes[2] + t) * 4 + 3] = 0;
         })},
        {"vertex outside the bounds", mutated([](auto& m) { m.verts[0] = 60000; })},
        {"detail triangles past the end", mutated([](auto& m) { m.detailMeshes[3] = 255; })},
        {"detail vertices past the end", mutated([](auto& m) {
             m.detailMeshes[(m.polyCount() - 1) * 4] = static_cast<std::uint32_t>(m.detailVerts.size());
         })},
        {"detail meshes short", mutated([](auto& m) { m.detailMeshes.resize(m.detailMeshes.size() - 4); })},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(NavMeshData::FromBytes("Broken", c.make()), nullptr) << c.what;
        ASSERT_EQ(log.Entries().size(), 1u) << c.what;
        EXPECT_NE(log.Entries()[0].message.find("Broken"), std::string::npos) << c.what;
    }
    EXPECT_EQ(NavMesh::meshCount(), 0);
    EXPECT_EQ(NavMesh::AddNavMeshData(nullptr).valid(), false);
}

TEST_F(NavTest, ArenaMeshOfThePackRoutesRoundThePillars) {
    auto bytes = testsupport::ReadBuiltPackFile("world/ArenaNavMesh.bytes");
    ASSERT_TRUE(bytes) << "the built pack has no arena navigation mesh";
    auto data = NavMeshData::FromBytes("ArenaNavMesh", *bytes);
    ASSERT_TRUE(data);
    auto instance = NavMesh::AddNavMeshData(data);
    ASSERT_TRUE(instance.valid());
    NavMeshPath path;
    // Across the arena, round the ground's height 10.
    ASSERT_TRUE(NavMesh::CalculatePath({20, 10, 20}, {236, 10, 236}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // The mesh lies on the arena's ground (its height map, placed at the origin): an agent at the
    // mesh's height stands on the ground, wherever it is.
    auto groundBytes = testsupport::ReadBuiltPackFile("world/ArenaTerrain.bytes");
    ASSERT_TRUE(groundBytes);
    auto ground = TerrainData::Read("ArenaTerrain", *groundBytes);
    ASSERT_TRUE(ground);
    auto groundAt = [&](float x, float z) {
        // The height map's triangles, as the terrain collider has them (split from (0,0) to (1,1)).
        const float fx = x / ground->spacingX(), fz = z / ground->spacingZ();
        const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
        const float u = fx - float(ix), v = fz - float(iz);
        const float h00 = ground->GetHeight(ix, iz), h10 = ground->GetHeight(ix + 1, iz);
        const float h01 = ground->GetHeight(ix, iz + 1), h11 = ground->GetHeight(ix + 1, iz + 1);
        return u >= v ? h00 + (h10 - h00) * u + (h11 - h10) * v : h00 + (h01 - h00) * v + (h11 - h01) * u;
    };
    EXPECT_GT(ground->maxHeight() - ground->minHeight(), 1.0f) << "the ground is not flat";
    float worst = 0.0f;
    for (float x = 8; x < 250; x += 7.3f) {
        for (float z = 8; z < 250; z += 6.1f) {
            NavMeshHit at;
            if (!NavMesh::SamplePosition({x, 10, z}, at, 0.01f + 2.0f)) continue;
            if (std::fabs(at.position.x - x) > 0.01f || std::fabs(at.position.z - z) > 0.01f) continue;  // beside an obstacle
            worst = std::max(worst, std::fabs(at.position.y - groundAt(x, z)));
        }
    }
    EXPECT_LT(worst, 0.2f);
    for (const auto& c : path.corners) EXPECT_NEAR(c.y, groundAt(c.x, c.z), 0.2f);
    // A pillar (capsule of radius 1 at (40, 40)) stands in the way of a straight walk past it.
    ASSERT_TRUE(NavMesh::CalculatePath({30, 10, 40}, {50, 10, 40}, path));
    EXPECT_GT(path.corners.size(), 2u);
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({40, 10, 40}, hit, 0.5f));
    // The arena adds its mesh on every set-up; the copies stay apart and one removal keeps the other.
    auto again = NavMesh::AddNavMeshData(data);
    EXPECT_EQ(NavMesh::meshCount(), 2);
    instance.Remove();
    EXPECT_TRUE(NavMesh::CalculatePath({20, 10, 20}, {236, 10, 236}, path));
    again.Remove();
    EXPECT_EQ(NavMesh::meshCount(), 0);
}
