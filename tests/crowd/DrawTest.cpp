/*
 * Checks what the crowd manager sends to the renderer: how many instanced draws a frame takes, in
 * which order they come, and what matrices and per-instance arrays they carry. A test sets up
 * troops, clears the render log, calls Draw and reads the records back. The clearing matters,
 * since the log is shared and draws are checked by index. Bodies come first, then power bars,
 * tombstones and the markers of loose and starred soldiers, where there are any.
 */
#include "platform/engine/render/RenderLog.h"
#include "tests/crowd/CrowdFixture.h"

namespace crowdtest {
namespace {

using engine::DrawSource;
using engine::RenderLog;
using engine::Vector3;

class DrawTest : public CrowdTest {
protected:
    // Returns pointers to records and not copies, so the tests call it again after each Reset
    // instead of keeping an earlier result.
    std::vector<const engine::DrawRecord*> Draws() {
        return RenderLog::Instance().current().DrawsOf(DrawSource::Instanced);
    }
};

TEST_F(DrawTest, ThreeHundredBodiesOfTwoSubMeshesGiveFourDraws) {
    auto& m = Make(ModuleType::Arena);
    // Such a troop has 4 * 16 soldiers and a hero, 65 bodies, so these four fill instances 0 to
    // 259 and `last` begins at 260.
    for (int i = 0; i < 4; ++i) ArenaTroop({static_cast<float>(i) * 20, 0, 0}, {0, 0, 1}, {16, 16, 16, 16});
    const int last = ArenaTroop({100, 0, 0}, {0, 0, 1}, {16, 16, 7, 0});  // 4 x 65 + 40 = 300
    const int other = m.AddTroop({}, {0, 0, 1}, 0);
    Bind(other, ST::Cavalry, "Infantry_3");  // another batch, no bodies in use: no draw
    m.ModifyTroopSoldierCount(other, ST::Cavalry, 3);
    // Changes the status alone and leaves the animation at Idle, so the check on w below sees the
    // effect of death by itself.
    BodyOf(last, 1, 0).status = BS::Death;
    RenderLog::Instance().Reset();
    m.Draw(0);
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 4u);
    // A chunk holds at most 256 instances, so 300 bodies split into 256 and 44. Both sub-meshes of
    // a chunk are drawn before the next chunk starts, hence d % 2 for mesh and material.
    const std::size_t sizes[] = {256, 256, 44, 44};
    const auto& batch = m.bodyBatchMap().at("Cavalry_10");
    for (std::size_t d = 0; d < 4; ++d) {
        EXPECT_EQ(draws[d]->matrices.size(), sizes[d]);
        EXPECT_EQ(draws[d]->mesh, meshes[d % 2]);
        EXPECT_EQ(draws[d]->subMesh, 0);
        EXPECT_EQ(draws[d]->material, batch.mats[d % 2]);
        EXPECT_FALSE(draws[d]->castShadows);
        ASSERT_TRUE(draws[d]->hasProperties);
        EXPECT_EQ(draws[d]->properties.GetVectorArray("_AnimPlay").size(), sizes[d]);
    }
    // The dead cavalry is instance 260 - 256 + 1 = 5 of the second chunk (hero of `last` is 4).
    const auto& anims = draws[2]->properties.GetVectorArray("_AnimPlay");
    // A dead body is marked by adding 1000 to the frame count in w; its living neighbour at index
    // 6 carries the plain count.
    EXPECT_EQ(anims[5].w, static_cast<float>(clips[AN::Idle].animFrameCount) + 1000.0f);
    EXPECT_EQ(anims[6].w, static_cast<float>(clips[AN::Idle].animFrameCount));
    EXPECT_EQ(anims[6].y, static_cast<float>(clips[AN::Idle].startFrame));
    // Hero scale 1.3, others 1.0 (column 0's length).
    EXPECT_NEAR(draws[0]->matrices[0].GetColumn(0).x, 1.3f, 1e-5);
    EXPECT_NEAR(draws[0]->matrices[1].GetColumn(0).x, 1.0f, 1e-5);
}

TEST_F(DrawTest, BarsTombstonesAndMarkers) {
    auto& m = Make(ModuleType::Arena);
    m.InitSingleSoldierStatus(std::make_shared<engine::Material>(nullptr));
    m.InitTombstone(std::make_shared<engine::Mesh>("tomb"), std::make_shared<engine::Material>(nullptr));
    m.InitRandomSoldier(ST::Cavalry, "Cavalry_10", material, nullptr, nullptr, 2, meshes, textures, clips);
    const int slot = ArenaTroop({}, {0, 0, 1}, {3, 0, 0, 0});
    m.ModifyTroopColor(slot, 5);
    m.UpdateAt(0.02f, 0);
    BodyOf(slot, 1, 1).power = 40;  // below full: a bar
    const int loose = m.CreateASoldier(ST::Cavalry, {4, 0, 4}, 2);
    // A touch count of 1 stores the touch time 2.5, which comes back as y of the marker's
    // _AnimPlay below.
    m.TouchSoldier(loose, 2.5f, 1);
    // Rebuilds the list of starred soldiers that the star draw depends on; the loose soldier was
    // created with star level 2.
    m.UpdateStarSoldiers();
    RenderLog::Instance().Reset();
    m.Draw(1);
    auto draws = Draws();
    // Bodies (2 sub-meshes, one chunk: hero, 3 cavalry and the loose soldier), bar, marker, star.
    ASSERT_EQ(draws.size(), 5u);
    EXPECT_EQ(draws[0]->matrices.size(), 5u);
    // The colour 5 given to ModifyTroopColor arrives in x of the body's _BattleMask.
    EXPECT_EQ(draws[0]->properties.GetVectorArray("_BattleMask")[4].x, 5.0f);
    EXPECT_EQ(draws[2]->mesh, m.powerSliderMesh());
    ASSERT_EQ(draws[2]->matrices.size(), 1u);
    // The bar gets the current power in x and the maximum in y, here 40 of 100.
    EXPECT_EQ(draws[2]->properties.GetVectorArray("_AnimPlay")[0].x, 40.0f);
    EXPECT_EQ(draws[2]->properties.GetVectorArray("_AnimPlay")[0].y, 100.0f);
    EXPECT_EQ(draws[3]->mesh, m.singleSoldierStatusMesh());
    EXPECT_FLOAT_EQ(draws[3]->properties.GetVectorArray("_AnimPlay")[0].x, 0.1f);
    EXPECT_EQ(draws[3]->properties.GetVectorArray("_AnimPlay")[0].y, 2.5f);
    // The soldier stands at height 0, so the marker floats 3 above it and the star, checked below,
    // 4 above.
    EXPECT_NEAR(draws[3]->matrices[0].GetPosition().y, 3.0f, 1e-5);
    EXPECT_FLOAT_EQ(draws[4]->properties.GetVectorArray("_AnimPlay")[0].x, 5.1f);
    EXPECT_NEAR(draws[4]->matrices[0].GetPosition().y, 4.0f, 1e-5);
    EXPECT_NEAR(draws[4]->material->color().g, 0.92156863f, 1e-6);

    // A fallen soldier becomes a tombstone drawn after the bars.
    BodyOf(slot, 1, 2).status = BS::Death;
    BodyOf(slot, 1, 2).animStartTime = 0;
    // Death began at time 0, so at 2 the body is past the 1.5 seconds it lies before it turns into
    // a tombstone.
    now = 2;
    m.UpdateTroopDeadBody(slot);
    m.DestroySoldier(loose);
    // Needed after DestroySoldier, so that the list no longer holds the destroyed soldier and no
    // star is drawn.
    m.UpdateStarSoldiers();
    RenderLog::Instance().Reset();
    m.Draw(2);
    draws = Draws();
    ASSERT_EQ(draws.size(), 4u);  // bodies x2, bar, tombstone; no markers
    EXPECT_EQ(draws[3]->mesh, m.tombstoneMesh());
    EXPECT_FALSE(draws[3]->hasProperties);
}

TEST_F(DrawTest, AWorldTroopIsDrawnOnceAndADestroyedManagerNotAtAll) {
    auto& m = Make(ModuleType::WorldMap);
    const int s = m.AddTroop({3, 0, 3}, {0, 0, 1}, 0);
    Bind(s, ST::Hero);
    // A second batch is bound on purpose: a world troop has one body, and that body is drawn with
    // the hero row's batch alone.
    Bind(s, ST::Cavalry, "Other");
    m.ModifyTroopSoldierCount(s, ST::Hero, 1);
    m.PlayAnimation(s, AN::Idle, BS::Idle);
    RenderLog::Instance().Reset();
    m.Draw(0);
    auto draws = Draws();
    ASSERT_EQ(draws.size(), 2u);  // one instance per sub-mesh of the hero row's batch
    EXPECT_EQ(draws[0]->matrices.size(), 1u);
    EXPECT_NEAR(draws[0]->matrices[0].GetColumn(0).x, 1.3f, 1e-5);
    m.OnDestroy();
    // Cleared after OnDestroy, so that a record found below could only come from the update of the
    // destroyed manager.
    RenderLog::Instance().Reset();
    m.UpdateAt(0.02f, 1);
    EXPECT_TRUE(Draws().empty());
}

}  // namespace
}  // namespace crowdtest
