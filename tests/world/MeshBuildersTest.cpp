/*
 * Checks the code that turns heights and points into meshes: terrain blocks at two levels of
 * detail, a terrain window that follows a point, road strips and meshes decoded from a height
 * texture. The inputs are small enough for vertices and triangle indices to be worked out by hand
 * and compared exactly. Each builder except the road component is also given input it can't use,
 * and has to answer with an empty mesh or null.
 */
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/render/MeshFilter.h"
#include "tests/world/WorldFixture.h"
#include "world/render/MeshBuilders.h"
#include "world/terrain/WorldTerrain.h"

namespace {

using namespace world;

class MeshBuildersTest : public worldtest::WorldFixture {};

TEST_F(MeshBuildersTest, TerrainBlockHeightsAndCheckerboardDiagonals) {
    // A block covers 64 × 64 cells and so needs 65 × 65 corner heights. The byte range 0..255 maps
    // to 0..10 with the fraction dropped: 128 gives 5, and 25, which works out at 0.98, gives 0.
    std::vector<std::uint8_t> grid(65 * 65, 0);
    grid[0] = 255;
    grid[1] = 128;
    grid[2] = 25;
    // The coarse mesh samples every eighth corner, so this is its row 1, column 1, which is vertex
    // 9 + 1 = 10.
    grid[8 * 65 + 8] = 255;
    TerrainBlock high({100, 0, 200}, TerrainBlockLOD::HighPolygon);
    EXPECT_EQ(high.key, 100 * 65536 + 200);
    high.CalcMesh(grid);
    EXPECT_EQ(high.vertices[0].y, 10.0f);
    EXPECT_EQ(high.vertices[1].y, 5.0f);
    EXPECT_EQ(high.vertices[2].y, 0.0f);
    EXPECT_EQ(high.vertices[65 + 3].x, 3.0f);  // block-local
    EXPECT_EQ(high.vertices[65 + 3].z, 1.0f);
    EXPECT_EQ(high.mesh->vertices().size(), 4225u);
    // Cell (0, 0) is even, cell (0, 1) odd; row 1 starts at 390.
    EXPECT_EQ(std::vector<int>(high.triangles.begin(), high.triangles.begin() + 12),
              (std::vector<int>{0, 65, 1, 1, 65, 66, 1, 66, 67, 1, 67, 2}));
    // Each row reserves six indices for 65 corners, though it has just 64 cells: 65 × 6 = 390. The
    // unused places stay 0 and form triangles without area.
    EXPECT_EQ(high.triangles[390], 65);
    EXPECT_EQ(high.triangles.back(), 0);  // past the cells

    TerrainBlock low({100, 0, 200}, TerrainBlockLOD::LowPolygon);
    low.CalcMesh(grid);
    EXPECT_EQ(low.vertices.size(), 81u);
    // The coarse block's vertices include the block position, unlike the fine block's, which are
    // local.
    EXPECT_EQ(low.vertices[10].x, 108.0f);  // pos + (8, h, 8)
    EXPECT_EQ(low.vertices[10].y, 10.0f);
    EXPECT_EQ(low.vertices[10].z, 208.0f);
    EXPECT_EQ(low.uvs[10].x, 8.0f / 64.0f);
    // The coarse mesh has the same layout with 9 corners a row: 9 × 6 = 54 is the start of row 1.
    EXPECT_EQ(low.triangles[54], 9);

    engine::LogCapture quiet;
    TerrainBlock shortGrid({0, 0, 0}, TerrainBlockLOD::LowPolygon);
    // 100 bytes are far short of the 4225 needed; the mesh must stay empty and no read may go past
    // the end.
    shortGrid.CalcMesh(std::vector<std::uint8_t>(100));
    EXPECT_TRUE(shortGrid.mesh->vertices().empty());
}

TEST_F(MeshBuildersTest, TerrainFactoryFollowsThePointInStrips) {
    AddHeightMap(WorldTerrain::AssetName(0, 0), [](int x, int z) { return static_cast<float>((x + z) % 50); });
    UsePack();
    WorldTerrain::UpdateTerran({100, 10, 100}, true);
    TerrainFactory f(8, {40, 40}, 4, 100);
    ASSERT_TRUE(f.valid());
    EXPECT_EQ(f.pos.x, 7.0f);  // floor(40 / 4 − 3)
    EXPECT_EQ(f.triangles.size(), 7u * 7u * 12u);
    // Grid point (9, 10) at step 4 is world (36, 40), and its height is (36 + 40) % 50 = 26.
    const auto& v = f.vertices[static_cast<std::size_t>(f.GetIndexInBuffer({9, 10}))];
    EXPECT_EQ(v.x, 36.0f);
    EXPECT_EQ(v.z, 40.0f);
    EXPECT_NEAR(v.y, 26.0f, 0.01f);
    // The seam cells are degenerate.
    const int seam = f.GetIndexInBuffer({7 + 7, 7 + 2});
    EXPECT_EQ(std::vector<int>(f.triangles.begin() + seam * 6, f.triangles.begin() + seam * 6 + 6),
              std::vector<int>(6, seam));

    // Same corner: nothing changes, not even the mesh's vertices.
    f.vertices[0].y = -1.0f;
    // 41 / 4 - 3 and 43 / 4 - 3 both floor to 7. The -1 planted in the vertex array would show up
    // in the mesh if the factory had uploaded it again.
    f.MoveToNewPos({41, 43});
    EXPECT_EQ(f.pos.x, 7.0f);
    EXPECT_NE(f.mesh->vertices()[0].y, -1.0f);

    // One step along +x fills the entering column.
    TerrainFactory g(8, {40, 40}, 4, 100);
    g.MoveToNewPos({44, 40});
    EXPECT_EQ(g.pos.x, 8.0f);
    // The window now spans 8..15; column 15 is the new one and lies at 15 × 4 = 60.
    const auto& entered = g.vertices[static_cast<std::size_t>(g.GetIndexInBuffer({15, 7}))];
    EXPECT_EQ(entered.x, 60.0f);
    // A jump of a whole window refills everything.
    g.MoveToNewPos({400, 400});
    // Unclamped, the corner would be 400 / 4 - 3 = 97. No vertex may keep a position from the old
    // window, so each x has to be at least 372.
    EXPECT_EQ(g.pos.x, 93.0f);  // clamped to 100 − 8 + 1
    for (const auto& p : g.vertices) EXPECT_GE(p.x, 93.0f * 4);
}

TEST_F(MeshBuildersTest, TerrainFactoryBelowFourStepsBuildsNothing) {
    engine::LogCapture quiet;
    TerrainFactory f(3, {0, 0}, 1, 100);
    EXPECT_FALSE(f.valid());
    // Moving a factory that was refused must do nothing, as it has no window to shift.
    f.MoveToNewPos({50, 50});
    EXPECT_TRUE(f.mesh->vertices().empty());
}

TEST_F(MeshBuildersTest, StraightRoadAlongX) {
    auto go = engine::GameObject::Create("Road");
    auto road = go->AddComponent<RoadMeshGenerator>();
    const std::vector<engine::Vector3> points{{0, 0, 5}, {10, 0, 5}, {20, 0, 5}};
    road->RoadGenerator(points, 4);
    const auto mesh = go->GetComponent<engine::MeshFilter>()->sharedMesh();
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->vertices().size(), 6u);
    for (int i = 0; i < 3; ++i) {
        // Width 4 puts the sides 2 units either way from z 5. Even vertices lie on the +z side and
        // odd ones on the other. The points have y 0, yet the road comes out at 10.01, so its
        // height is not copied from them.
        EXPECT_EQ(mesh->vertices()[2 * i].z, 7.0f);
        EXPECT_EQ(mesh->vertices()[2 * i + 1].z, 3.0f);
        EXPECT_EQ(mesh->vertices()[2 * i].y, 10.01f);
        EXPECT_EQ(mesh->vertices()[2 * i].x, 10.0f * i);
    }
    EXPECT_EQ(mesh->triangles(), (std::vector<int>{3, 1, 0, 2, 3, 0, 5, 3, 2, 4, 5, 2}));
}

TEST_F(MeshBuildersTest, MeshFromHeightMapDecodesTheColourCode) {
    auto tex = engine::Texture2D::Create(3, 3);
    // round((h + 10000) × 10) for h = 25: 100250 = 0x01 0x87 0x9A.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) tex->SetPixel(x, y, engine::Color(1.0f / 255, 0x87 / 255.0f, 0x9A / 255.0f, 1));
    // 16 units at step 8 make 2 cells and 3 corners a side. Vertex 4 is the middle one, one step
    // from the origin (512, 1024), and its height decodes as 100250 / 10 - 10000 = 25.
    const auto mesh = RVTTerrainLibrary::CreateMeshFromHeightMap(tex.get(), 8, 512, 1024, 16, 16);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->vertices().size(), 9u);
    EXPECT_EQ(mesh->vertices()[4].x, 520.0f);
    EXPECT_EQ(mesh->vertices()[4].z, 1032.0f);
    EXPECT_EQ(mesh->vertices()[4].y, 25.0f);
    EXPECT_EQ(mesh->triangles().size(), 24u);

    engine::LogCapture quiet;
    // A width of 4 holds no whole step of 8, and a step of 0 would divide by zero; both are
    // answered with null. A road without points differs: it returns a mesh, with no vertices in
    // it.
    EXPECT_EQ(RVTTerrainLibrary::CreateMeshFromHeightMap(tex.get(), 8, 0, 0, 4, 16), nullptr);   // w 0
    EXPECT_EQ(RVTTerrainLibrary::CreateMeshFromHeightMap(tex.get(), 0, 0, 0, 16, 16), nullptr);  // step 0
    EXPECT_TRUE(RVTTerrainLibrary::GenerateRoadMesh({}, 1, 1, 1)->vertices().empty());
}

}  // namespace
