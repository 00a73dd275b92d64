/*
 * Runs the world code against the built asset pack instead of assets made up by the test. The
 * fixture selects the pack and initialises the resource manager, and each test then drives one
 * consumer of its data: terrain tiles, the collider template, plant batches, or the city table
 * against the area block. The plant test has the longest chain: scene source, loaded scene,
 * environment root, MapRender, then the cached templates. Fatal assertions stand before lines that
 * would otherwise dereference a missing asset.
 */
#include "platform/engine/physics/Collider.h"
#include "tests/support/UseBuiltPack.h"
#include "tests/world/WorldFixture.h"
#include "world/scenery/MapRender.h"
#include "world/scenery/WorldCollider.h"
#include "world/render/MeshBuilders.h"
#include "platform/engine/SceneAsset.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Material.h"
#include <tuple>
#include "platform/engine/SceneManager.h"
#include "platform/engine/Scene.h"
#include "world/terrain/WorldTerrain.h"
#include "app/tables/ClientDataLoader.h"
#include "app/tables/TableManager.h"
#include "tables/city/City.pb.h"
#include "tables/data/AreaBlockFile.h"
#include <algorithm>

namespace {

// The pack the build assembles carries the generated tiles, the arena ground and the collider template.
class BuiltPackWorldTest : public worldtest::WorldFixture {
protected:
    // The order matters: the base fixture is set up first, the pack is chosen next, and Init then
    // runs with that pack in place. A fatal failure here makes gtest skip the test body. The log
    // capture lasts until the end of SetUp, so it covers Init but not the tests.
    void SetUp() override {
        WorldFixture::SetUp();
        ASSERT_TRUE(testsupport::UseBuiltPack());
        engine::LogCapture quiet;
        app::ResourceManager::Instance().Init();
    }
};

TEST_F(BuiltPackWorldTest, GeneratedTilesAnswerGroundNearTen) {
    // One update at (1000, 1000) has to leave exactly four tiles, each with terrain data 513
    // samples wide.
    world::WorldTerrain::UpdateTerran({1000, 10, 1000}, true);
    ASSERT_EQ(world::WorldTerrain::WorldTerrains().size(), 4u);
    for (const auto& [key, tile] : world::WorldTerrain::WorldTerrains()) {
        ASSERT_TRUE(tile.terrainData) << key;
        EXPECT_EQ(tile.terrainData->resolutionX(), 513);
    }
    // The query passes y 0 and still expects about 10, so the height must come from the tile data
    // and not from the point handed in.
    const float h = world::WorldTerrain::GetHeight({1000, 0, 1000});
    EXPECT_GT(h, 8.5f);
    EXPECT_LT(h, 11.5f);
    // The world tiles are released before the arena ground is loaded, so the entry read under key
    // 0 belongs to the arena. The at() call throws if that key is missing.
    world::WorldTerrain::ReleaseAllTerrain();
    world::WorldTerrain::LoadArenaTerrain();
    ASSERT_TRUE(world::WorldTerrain::WorldTerrains().at(0).terrainData);
}

TEST_F(BuiltPackWorldTest, ColliderTemplateCarriesAllFourShapes) {
    msg::client::ColliderDef d;
    d.set_type(2);
    // Protobuf numbers default to 0, so w is set to 1 to make the rotation the identity
    // quaternion.
    d.mutable_tran()->set_rotatew(1);
    world::WorldCollider c(1, d);
    EXPECT_NE(c.colliderObject->GetName().find("WorldCollider"), std::string::npos);
    // The definition asks for one type, yet the object made from the template carries four
    // colliders. The count is of components present, whatever the type selects.
    EXPECT_EQ(c.colliderObject->GetComponents<engine::Collider>().size(), 4u);
}

// The world scene's environment root carries the plant settings; the streamer loads their density
// texture and the grass and tree templates with the meshes and materials they name, and plants
// grow around the troop where the texture is dense.
TEST_F(BuiltPackWorldTest, PlantsGrowFromThePacksSettingsTextureAndTemplates) {
    // The scene manager gets its scenes through this callback. A name the pack can't resolve
    // yields null, which the assertion on LoadScene below turns into a clear failure.
    engine::SceneManager::Instance().SetSceneSource([](const std::string& name) -> std::shared_ptr<const nlohmann::json> {
        auto scene = app::ResourceManager::Instance().LoadAsset<engine::SceneAsset>(name);
        return scene ? scene->data() : nullptr;
    });
    ASSERT_TRUE(engine::SceneManager::Instance().LoadScene("TheWorld"));
    std::shared_ptr<engine::GameObject> env;
    for (const auto& root : engine::SceneManager::Instance().GetActiveScene()->GetRootGameObjects()) {
        if (root->GetName() == "Environment") env = root;
    }
    ASSERT_TRUE(env);
    ASSERT_TRUE(env->transform()->Find("Road"));
    const auto pg = env->GetComponent<world::PlantGenerater>();
    ASSERT_TRUE(pg);
    EXPECT_EQ(pg->MaxCountInArea_Grass, 8);

    // The hooks go in before the MapRender is built. The last one supplies the time in seconds;
    // 5.0 is past the first second, so plant counts may vary, and the checks below ask just for
    // more than zero.
    world::MapRender::InstallHooks({[] { return 1.0f; }, nullptr, [] { return 5.0; }});
    world::MapRender mr("WorldObjs", env->transform(), env->transform()->Find("Road"));
    ASSERT_TRUE(mr.CoverageDesityTex);
    EXPECT_EQ(mr.CoverageDesityTex->width(), 256);
    // With cells 8 units wide, 1024 falls on cell 128, the middle of the 256 cells per side.
    mr.UpdateCurrentPositionGrassBatchGroup({1024, 10, 1024});
    for (const int id : {world::MapRender::kGrassBatchId, world::MapRender::kTreeBatchId}) {
        ASSERT_EQ(mr.BatchRenderGroups.count(id), 1u) << id;
        const auto& group = *mr.BatchRenderGroups.at(id);
        int planted = 0;
        // The array also holds slots without an instance, marked by valid being false, so its size
        // says nothing about how much was planted.
        for (const auto& d : group.batchInstanceDefArray) planted += d.valid ? 1 : 0;
        EXPECT_GT(planted, 0) << id;
    }
    // The cached templates keep what their names resolved to.
    for (const auto& [tmpl, mesh, mat] : {std::tuple{"P_W_Grass_04", "P_W_Grass_04_Mesh", "M_W_Grass"},
                                          std::tuple{"W_Tree_23", "W_Tree_23_Mesh", "M_W_Tree"}}) {
        auto go = app::ResourceManager::Instance().LoadAsset<engine::GameObject>(tmpl);
        ASSERT_TRUE(go);
        ASSERT_TRUE(go->GetComponent<engine::MeshFilter>()->sharedMesh());
        EXPECT_EQ(go->GetComponent<engine::MeshFilter>()->sharedMesh()->GetName(), mesh);
        ASSERT_TRUE(go->GetComponent<engine::MeshRenderer>()->sharedMaterial());
        EXPECT_EQ(go->GetComponent<engine::MeshRenderer>()->sharedMaterial()->GetName(), mat);
    }
}

// The fog over a kingdom is lifted region by region: every city's region is in the shipped area
// block, and holds the cell the city stands in.
TEST_F(BuiltPackWorldTest, EveryCitysRegionHoldsItsCellInTheAreaBlock) {
    auto block = app::ClientDataLoader::LoadAreaBlock();
    ASSERT_TRUE(block);
    const auto cities = app::TableManager::Instance().GetTable<ExcelToProtobuf::Table_City>();
    int checked = 0;
    for (const auto& row : cities.Rows()) {
        const auto id = row.id();
        auto found = block->areas().find(row.region());
        // Fatal, because the iterator is dereferenced below. A missing cell is reported without
        // stopping, so one run can list several cities.
        ASSERT_NE(found, block->areas().end()) << "city " << id << " region " << row.region();
        // The cast drops the fraction before the integer division by 8: a coordinate of 1003
        // becomes cell 125.
        const auto cell = tables::AreaBlockFile::CellIndex(static_cast<std::int32_t>(row.x()) / 8,
                                                            static_cast<std::int32_t>(row.z()) / 8);
        const auto& cells = found->second.indexs();
        EXPECT_NE(std::find(cells.begin(), cells.end(), cell), cells.end()) << "city " << id;
        ++checked;
    }
    // An empty city table would pass the loop without a single check; this makes it fail.
    EXPECT_GT(checked, 0);
}

}  // namespace
