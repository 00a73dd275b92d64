/*
 * Checks how MapRender streams scenery around the troop. The fixture packs a small world of rocks,
 * bushes and colliders, gives meshes to some templates and fills a plant density texture. A pass
 * for static objects is opened by UpdateCurrentPositionBatchGroup, which also settles the
 * colliders, and is carried out by UpdateLoad; plants have a call of their own. Results are read
 * from the valid slots of the groups, from the instances drawn in a frame and from the collider
 * pool. The pass state and the pool are static, so they outlive a single MapRender.
 */
#include <vector>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Material.h"
#include "platform/engine/ui/Shader.h"
#include "platform/engine/render/RenderLog.h"
#include "tests/world/WorldFixture.h"
#include "world/scenery/MapRender.h"

namespace {

using namespace world;
using engine::Vector3;

// Packs column and row into one key, the column in the upper 16 bits: area (4, 4) is 4 × 65536 + 4
// = 262148. Rows must stay below 65536 or they would run into the column.
std::int32_t Area(int c, int r) { return c * 65536 + r; }

// Areas are 64 units wide and plant cells 8. The tests work out their expected counts from the
// data laid down in SetUp, so a change there shifts the numbers in several tests.
class MapRenderTest : public worldtest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Screen::SetResolution(200, 100);
        const char* meshHolder = R"(", "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer"}]})";
        // The templates start with an empty mesh filter; meshes are attached later through
        // GiveMesh.
        for (const char* name : {"Rock", "Bush", "P_W_Grass_04", "W_Tree_23"})
            AddTemplate(name, std::string(R"({"name": ")") + name + meshHolder);
        msg::client::TheWorldObjects w;
        auto* rock = w.add_assets();
        rock->set_templatename("Rock");
        rock->set_diameter(20);
        rock->set_maxcount(4);
        auto* bush = w.add_assets();
        bush->set_templatename("Bush");
        bush->set_diameter(2);
        bush->set_maxcount(4);
        // Asset 0 has one instance in each area of columns 0..3, rows 0..3.
        auto& placed = (*w.mutable_objs())[0];
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                auto* t = placed.add_objs();
                // The offset of 5 keeps the rock inside its area: column 3 gives x 197, within
                // 192..256.
                t->set_x(64.0f * c + 5);
                t->set_y(10);
                t->set_z(64.0f * r + 5);
                // Rotation w and the scales default to 0 in protobuf; without these lines the
                // rotation would be no valid quaternion and the rock would have no size.
                t->set_rotatew(1);
                t->set_scalex(1);
                t->set_scaley(1);
                t->set_scalez(1);
                (*(*w.mutable_areastaticobjs())[Area(c, r)].mutable_tran())[0].add_objids(placed.objs_size() - 1);
            }
        }
        // The area table decides when a collider is loaded, not its transform: the first one is
        // listed in area (4, 4) though its z is left at 0.
        for (const auto& [area, x] : {std::pair{Area(4, 4), 260.0f}, {Area(5, 0), 330.0f}}) {
            auto* col = w.add_colliders();
            col->set_type(1);
            col->mutable_tran()->set_x(x);
            col->mutable_tran()->set_rotatew(1);
            (*w.mutable_areastaticobjs())[area].add_colliderids(w.colliders_size() - 1);
        }
        AddAsset("TestObjs", "text", w.SerializeAsString());
        AddTemplate("WorldCollider", R"({"name": "WorldCollider", "components": [{"type": "BoxCollider"},)"
                                     R"( {"type": "SphereCollider"}, {"type": "MeshCollider"}, {"type": "CapsuleCollider"}]})");
        UsePack();
        // This follows UsePack because the templates are loaded through the resource manager. Bush
        // is left without a mesh on purpose, so that a test can see its group being skipped and
        // then retried.
        for (const char* name : {"Rock", "P_W_Grass_04", "W_Tree_23"}) GiveMesh(name);

        env = engine::GameObject::Create("Environment");
        plants = env->AddComponent<PlantGenerater>();
        density = engine::Texture2D::Create(256, 256);
        // Red is 0 in columns 0..2 and 1 elsewhere, while green is 1 throughout. Grass is missing
        // from those three columns and trees are not, which lets a test tell the two densities
        // apart.
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) density->SetPixel(x, y, engine::Color(x < 3 ? 0.0f : 1.0f, 1, 0, 1));
        plants->coverageDensityTex = density;
        plants->treeScale = {1, 2};
        // The first hook gives the zoom. The clock hook reads the fixture's member at the time of
        // the call, so a test can move time by assigning to seconds.
        MapRender::InstallHooks({[] { return 4.0f; }, nullptr, [this] { return seconds; }});
        auto cam = engine::GameObject::Create("Camera");
        cam->transform()->SetPosition({100, 50, 100});
        cam->AddComponent<engine::Camera>();
    }
    void TearDown() override {
        // The resolution is global state; it is put back so that later tests don't run at 200 ×
        // 100.
        engine::Screen::SetResolution(1920, 1080);
        WorldFixture::TearDown();
    }
    static void GiveMesh(const char* name) {
        // Changes the loaded template itself, so a later pass that asks for the same name finds
        // the mesh. The mesh takes the template's name, which is what DrawnOf searches for.
        auto tmpl = app::ResourceManager::Instance().LoadAsset<engine::GameObject>(name);
        auto mesh = std::make_shared<engine::Mesh>(name);
        const Vector3 v[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
        mesh->SetVertices(v);
        const std::int32_t t[] = {0, 2, 1};
        mesh->SetTriangles(t);
        tmpl->GetComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
        tmpl->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(
            std::make_shared<engine::Material>(engine::Shader::Find("Unlit")));
    }
    static int Valid(const TheWorldBatchGroup& g) {
        int n = 0;
        // Freed slots stay in the array, so they have to be told apart by their flag.
        for (const auto& d : g.batchInstanceDefArray) n += d.valid ? 1 : 0;
        return n;
    }
    // Instances drawn this frame by the group of the mesh's name.
    static std::size_t DrawnOf(const std::string& meshName) {
        // A frame is stepped first, so the log describes the present state of the groups. One draw
        // can carry many instances, hence the sum of the index lists and not a count of draws.
        engine::FrameLoop::Instance().Step();
        std::size_t n = 0;
        for (const auto* d : engine::RenderLog::Instance().lastFrame().DrawsOf(engine::DrawSource::Batch))
            if (d->mesh && d->mesh->GetName() == meshName) n += d->instanceIndices.size();
        return n;
    }
    std::shared_ptr<engine::GameObject> env;
    std::shared_ptr<PlantGenerater> plants;
    std::shared_ptr<engine::Texture2D> density;
    double seconds = 0.5;
};

TEST_F(MapRenderTest, PassAtTheMapEdgeDrawsTheNeighbourAreasAndRetriesAMissingMesh) {
    MapRender mr("TestObjs", env->transform(), nullptr);
    const Vector3 troop{70, 10, 70};  // area (1, 1)
    mr.UpdateCurrentPositionBatchGroup(troop);
    // 25 is the full 5 × 5 block of areas. Around area (1, 1) it would reach column and row -1; at
    // the map edge the block is shifted inwards and keeps its size.
    EXPECT_EQ(MapRender::twos()->loadareaids_size(), 25);
    mr.UpdateLoad(troop);
    EXPECT_FALSE(MapRender::twos()->updateing());  // two assets: one frame
    ASSERT_EQ(mr.BatchRenderGroups.count(0), 1u);
    EXPECT_EQ(mr.BatchRenderGroups.count(1), 0u);  // "Bush" has no mesh yet
    EXPECT_EQ(Valid(*mr.BatchRenderGroups.at(0)), 9);  // columns and rows 0..2
    EXPECT_EQ(DrawnOf("Rock"), 9u);  // zoom 4: vision 256 covers them all

    GiveMesh("Bush");
    // A group that was skipped for want of a mesh is tried again on the next pass, so a new pass
    // has to be opened even though the troop hasn't moved.
    mr.UpdateCurrentPositionBatchGroup(troop);
    mr.UpdateLoad(troop);
    // The world data places no bush at all, so a group exists as soon as its mesh does, even with
    // nothing to hold.
    EXPECT_EQ(mr.BatchRenderGroups.count(1), 1u);
    mr.UpdateLoad(troop);  // no pass: nothing happens
    EXPECT_FALSE(MapRender::twos()->updateing());

    // Moving one area on: the slots of column 0 take column 3.
    mr.UpdateCurrentPositionBatchGroup({140, 10, 70});
    mr.UpdateLoad({140, 10, 70});
    const auto& g = *mr.BatchRenderGroups.at(0);
    // 140 / 64 lies in column 2, so the rocks needed are in columns 1..3. Area (3, 1) is now held
    // and area (0, 1) no longer is; three slots changed hands and the total stays 9.
    EXPECT_FALSE(g.NeedUpdateArea(Area(3, 1)));
    EXPECT_TRUE(g.NeedUpdateArea(Area(0, 1)));
    EXPECT_EQ(Valid(g), 9);
}

// Walking on to areas with none of an asset empties their slots: the group holds the 3 × 3 areas
// around the troop only, whatever it passed before, and back where it started it draws what it drew.
TEST_F(MapRenderTest, AnAreaWithoutTheAssetEmptiesItsSlot) {
    MapRender mr("TestObjs", env->transform(), nullptr);
    // The x values fall in columns 1, 4, 7 and 1 again (288 / 64 = 4.5, 480 / 64 = 7.5). Rocks
    // exist in columns 0..3, so the expected counts are 9, 3, 0 and 9.
    const struct {
        Vector3 troop;
        int held;
        const char* where;
    } walk[] = {
        {{70, 10, 70}, 9, "area (1, 1): columns and rows 0..2"},
        {{288, 10, 70}, 3, "area (4, 1): only column 3 of columns 3..5 has rocks"},
        {{480, 10, 70}, 0, "area (7, 1): columns 6..8 have none"},
        {{70, 10, 70}, 9, "back at the start"},
    };
    for (const auto& step : walk) {
        mr.UpdateCurrentPositionBatchGroup(step.troop);
        mr.UpdateLoad(step.troop);
        // The group must survive the step where it holds nothing, since the walk comes back and
        // fills it again.
        ASSERT_EQ(mr.BatchRenderGroups.count(0), 1u);
        EXPECT_EQ(Valid(*mr.BatchRenderGroups.at(0)), step.held) << step.where;
        // Drawing depends on a vision range around a position, so the group is told where the
        // troop is before the drawn instances are counted.
        mr.BatchRenderGroups.at(0)->UpdatePosition(step.troop, 4.0f);
        EXPECT_EQ(DrawnOf("Rock"), static_cast<std::size_t>(step.held)) << step.where;
    }
}

TEST_F(MapRenderTest, CollidersFollowTheFiveByFiveAreasAndAreReused) {
    MapRender mr("TestObjs", env->transform(), nullptr);
    mr.UpdateCurrentPositionBatchGroup({10, 10, 10});  // areas 0..4: collider 0 only
    ASSERT_EQ(mr.colliderDics.size(), 1u);
    auto* first = mr.colliderDics.at(0).get();
    mr.UpdateCurrentPositionBatchGroup({10, 10, 10});
    // The same pointer shows that a pass over unchanged areas keeps the collider and doesn't
    // release and rebuild it.
    EXPECT_EQ(mr.colliderDics.at(0).get(), first);
    const auto obj = first->colliderObject;
    mr.UpdateCurrentPositionBatchGroup({330, 10, 10});  // columns 3..7, rows 0..4: both
    // 330 / 64 lies in column 5. Columns 3..7 and rows 0..4 take in both listed areas, (4, 4) and
    // (5, 0).
    EXPECT_EQ(mr.colliderDics.size(), 2u);
    mr.UpdateCurrentPositionBatchGroup({2000, 10, 2000});
    EXPECT_TRUE(mr.colliderDics.empty());
    // Leaving both areas behind puts their objects on the static stack, from which the next call
    // takes them again.
    EXPECT_EQ(WorldCollider::colliderStack().size(), 2u);
    mr.UpdateCurrentPositionBatchGroup({330, 10, 10});
    EXPECT_TRUE(WorldCollider::colliderStack().empty());  // the pooled objects serve again
}

TEST_F(MapRenderTest, PlantsCoverNineBySevenCellsWithTheLowerCountBelowOneSecond) {
    MapRender mr("TestObjs", env->transform(), nullptr);
    // 10 / 8 is cell 1. The block of 9 × 7 cells would start below 0 there, so it is shifted to
    // begin at cell 0 and stays complete.
    mr.UpdateCurrentPositionGrassBatchGroup({10, 10, 10});  // cells 0..8 by 0..6
    const auto& grass = *mr.BatchRenderGroups.at(MapRender::kGrassBatchId);
    const auto& trees = *mr.BatchRenderGroups.at(MapRender::kTreeBatchId);
    // Columns 0..2 have no grass; the others 8 − 2 = 6 each; trees 5 − 2 = 3 everywhere.
    EXPECT_EQ(Valid(grass), 6 * 7 * 6);
    // 6 × 7 × 6 = 252 tufts of grass and 9 × 7 × 3 = 189 trees. The clock stands at 0.5 seconds,
    // which fixes each count at its lower end.
    EXPECT_EQ(Valid(trees), 9 * 7 * 3);
    for (const auto& d : grass.batchInstanceDefArray) {
        if (!d.valid) continue;
        // Grass starts at column 3, so x runs from 3 × 8 = 24 to 9 × 8 = 72, the far edge of
        // column 8.
        EXPECT_GE(d.position.x, 24.0f);
        EXPECT_LE(d.position.x, 72.0f);
        EXPECT_EQ(d.position.y, 10.0f);
    }
    // Cell (8, 6) is the last corner of the block and already held; column 9 is the first one
    // outside it.
    EXPECT_FALSE(grass.NeedUpdateArea(Area(8, 6)));
    EXPECT_TRUE(grass.NeedUpdateArea(Area(9, 0)));

    // Past one second the counts vary inside [w − 2, w].
    seconds = 12.0;
    // A fresh MapRender has empty groups, so the counts below come from a fill made at 12 seconds.
    // Cell 125 lies in the dense part, giving 63 planted cells and between 378 and 504 tufts.
    MapRender other("TestObjs", env->transform(), nullptr);
    other.UpdateCurrentPositionGrassBatchGroup({1000, 10, 1000});
    const int n = Valid(*other.BatchRenderGroups.at(MapRender::kGrassBatchId));
    EXPECT_GE(n, 63 * 6);
    EXPECT_LE(n, 63 * 8);
    // The far edge of the map: cells past 255 are skipped.
    other.UpdateCurrentPositionGrassBatchGroup({2047, 10, 2047});
    // The edge call has no count to compare; the test passes by getting through it.
    SUCCEED();
}

TEST_F(MapRenderTest, CameraLayersSwitchGroups) {
    MapRender mr("TestObjs", env->transform(), nullptr);
    mr.UpdateCurrentPositionBatchGroup({70, 10, 70});
    mr.UpdateLoad({70, 10, 70});
    mr.UpdateCurrentPositionGrassBatchGroup({70, 10, 70});
    auto& rock = *mr.BatchRenderGroups.at(0);
    auto& grass = *mr.BatchRenderGroups.at(MapRender::kGrassBatchId);
    // Layer 1 hides the grass but keeps the rocks, layers 2 and 3 hide the rocks, and layer 0
    // shows both again. The enable flags change while the groups stay loaded.
    mr.ChangeCameraLayer(1);
    EXPECT_TRUE(rock.enable);
    EXPECT_FALSE(grass.enable);
    mr.ChangeCameraLayer(2);
    EXPECT_FALSE(rock.enable);
    mr.ChangeCameraLayer(3);
    EXPECT_FALSE(rock.enable);
    mr.ChangeCameraLayer(0);
    EXPECT_TRUE(rock.enable && grass.enable);
    mr.OnDestroy();
    EXPECT_TRUE(mr.BatchRenderGroups.empty());
    EXPECT_EQ(DrawnOf("Rock"), 0u);
}

TEST_F(MapRenderTest, LeavingDuringAPassDropsGroupsAndReturnsColliders) {
    // Held by pointer so that the destructor can run in the middle of the test and its effects be
    // checked afterwards.
    auto mr = std::make_unique<MapRender>("TestObjs", env->transform(), nullptr);
    mr->UpdateCurrentPositionBatchGroup({70, 10, 70});
    mr->UpdateLoad({70, 10, 70});
    // 260 / 64 is area (4, 4), whose 5 × 5 block includes the first collider but not the one in
    // row 0. UpdateLoad is not called, so the pass is still open when the module is left.
    mr->UpdateCurrentPositionBatchGroup({260, 10, 260});  // a pass is running again
    ASSERT_TRUE(MapRender::twos()->updateing());
    EXPECT_EQ(mr->colliderDics.size(), 1u);
    mr->OnDestroy();  // the module is left
    EXPECT_EQ(DrawnOf("Rock"), 0u);
    mr.reset();
    EXPECT_EQ(WorldCollider::colliderStack().size(), 1u);
    // Another frame is drawn after the destructor, to show that no group is left registered for
    // drawing.
    EXPECT_EQ(DrawnOf("Rock"), 0u);
}

}  // namespace
