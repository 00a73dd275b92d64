#include "platform/engine/physics/Collider.h"
#include "tests/support/UseBuiltPack.h"
#include "tests/world/WorldFixture.h"
#include "world/scenery/WorldCollider.h"
#include "world/terrain/WorldTerrain.h"

namespace {

// The pack the build assembles carries the generated tiles, the arena ground and the collider template.
class BuiltPackWorldTest : public worldtest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        ASSERT_TRUE(testsupport::UseBuiltPack());
        engine::LogCapture quiet;
        app::ResourceManager::Instance().Init();
    }
};

TEST_F(BuiltPackWorldTest, GeneratedTilesAnswerGroundNearTen) {
    world::WorldTerrain::UpdateTerran({1000, 10, 1000}, true);
    ASSERT_EQ(world::WorldTerrain::WorldTerrains().size(), 4u);
    for (const auto& [key, tile] : world::WorldTerrain::WorldTerrains()) {
        ASSERT_TRUE(tile.terrainData) << key;
        EXPECT_EQ(tile.terrainData->resolutionX(), 513);
    }
    const float h = world::WorldTerrain::GetHeight({1000, 0, 1000});
    EXPECT_GT(h, 8.5f);
    EXPECT_LT(h, 11.5f);
    world::WorldTerrain::ReleaseAllTerrain();
    world::WorldTerrain::LoadArenaTerrain();
    ASSERT_TRUE(world::WorldTerrain::WorldTerrains().at(0).terrainData);
}

TEST_F(BuiltPackWorldTest, ColliderTemplateCarriesAllFourShapes) {
    msg::client::ColliderDef d;
    d.set_type(2);
    d.mutable_tran()->set_rotatew(1);
    world::WorldCollider c(1, d);
    EXPECT_NE(c.colliderObject->GetName().find("WorldCollider"), std::string::npos);
    EXPECT_EQ(c.colliderObject->GetComponents<engine::Collider>().size(), 4u);
}

}  // namespace
