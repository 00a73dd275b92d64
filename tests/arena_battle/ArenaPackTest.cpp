// Duels set up from the pack the build assembles: its tables, its arena scene and its baked
// navigation mesh.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "app/audio/AudioManager.h"
#include "app/boot/GameBoot.h"
#include "app/resources/ResourceManager.h"
#include "app/scene/MapManager.h"
#include "app/tables/TableManager.h"
#include "arena/battle/ArenaModule.h"
#include "crowd/TroopManager.h"
#include "features/arena/ArenaInstance.h"
#include "features/heroes/TroopInstance.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneAsset.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/nav/NavMesh.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "tests/support/AppFixture.h"
#include "tests/support/BuiltPackTables.h"

namespace {

using arena::battle::ArenaModule;

// Runs duels on the pack's own data. SetUp must finish all its wiring before Enter, which only
// travels to the scene and steps frames.
class ArenaPackTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // A fatal failure here ends SetUp and makes gtest skip the test body, so no duel runs
        // without the tables.
        ASSERT_TRUE(testsupport::UseBuiltPackTables());
        // The lambda captures nothing, so it keeps no pointer to the fixture; a scene that fails
        // to load comes back as null.
        engine::SceneManager::Instance().SetSceneSource([](const std::string& name) -> std::shared_ptr<const nlohmann::json> {
            auto scene = app::ResourceManager::Instance().LoadAsset<engine::SceneAsset>(name);
            return scene ? scene->data() : nullptr;
        });
        ::crowd::TroopManager::Initialization();
        ArenaModule::Install();
        app::AudioManager::Instance().SetBGAudioSource(boot->AddComponent<engine::AudioSource>());
    }
    // Base teardown comes last because SetUp built the crowd on top of the base fixture.
    void TearDown() override {
        app::GameBoot::troopManager.reset();
        ::crowd::TroopManager::OnFinished();
        AppFixture::TearDown();
    }
    // Half a second of frames runs before the module is fetched. The cast gives null if there is
    // no module or it has another type, so callers must check.
    std::shared_ptr<ArenaModule> Enter() {
        app::MapManager::Instance().TravelToScene("Arena", false);
        engine::FrameLoop::Instance().StepSeconds(0.5f);
        return std::dynamic_pointer_cast<ArenaModule>(app::MapManager::Instance().ArenaModule());
    }
};

// The first duel of the ladder, one with seven robots and the last row, each with a player whose
// soldier power splits at the highest level a 32-bit power reaches.
TEST_F(ArenaPackTest, ShippedRowsSetUpADuelOnTheBakedMesh) {
    struct Case {
        std::int32_t level, stage;
        std::int64_t soldiers;
        std::size_t troops;
    };
    // At power 10 a soldier, 100000000 make a power of 1000000000, which is level 9, and 3000 make
    // 30000, level 4. The troop count includes the player, so 8 means seven robots.
    const Case cases[] = {{0, 0, 0, 4}, {1, 1, 100000000, 4}, {2, 1, 3000, 8}, {9, 1, 100000000, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " stage " << c.stage << " soldiers " << c.soldiers);
        features::ArenaInstance::Instance().SetArenaLevel(c.level);
        features::ArenaInstance::Instance().SetArenaStage(c.stage);
        auto& store = features::heroes::TroopInstance::Instance();
        // The store is a singleton that outlives each pass, so the previous case's stack must go.
        store.DicTroopSoldier.clear();
        if (c.soldiers > 0) {
            auto stack = std::make_shared<msg::structs::SoldierInfo>();
            stack->set_soldiercfgid(101);  // infantry of power 10
            stack->set_count(c.soldiers);
            store.DicTroopSoldier[101] = stack;
        }
        // Messages or tips left from an earlier case would fail the emptiness checks below.
        server->ClearSent();
        tipRoot->shown.clear();
        auto module = Enter();
        ASSERT_TRUE(module);
        EXPECT_EQ(module->mapStatus, 1);
        EXPECT_EQ(module->troops.size(), c.troops);
        EXPECT_TRUE(tipRoot->Tips().empty());
        EXPECT_TRUE(server->SentOf<msg::city::LeaveArenaReq>(msg::MsgCode::Msg_City_LeaveArenaReq).empty());
        EXPECT_EQ(engine::NavMesh::meshCount(), 1);
        // The baked mesh leads from every troop to the zone's centre.
        for (const auto& [id, troop] : module->troops) {
            engine::NavMeshPath path;
            ASSERT_TRUE(engine::NavMesh::CalculatePath(troop->gameObject->transform()->position(),
                                                       {ArenaModule::kCentreX, ArenaModule::kCentreY, ArenaModule::kCentreZ},
                                                       path))
                << "troop " << id;
            // The status is checked besides the return value, so a path that stops short of the
            // centre fails.
            EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete) << "troop " << id;
        }
        app::MapManager::Instance().TravelToScene("TheWorld", false);
        engine::FrameLoop::Instance().StepSeconds(0.2f);
        // The local module pointer is still held here, so the mesh must go with the scene, not
        // with the last reference. A leftover would make the next case count 2.
        EXPECT_EQ(engine::NavMesh::meshCount(), 0);
    }
}

}  // namespace
