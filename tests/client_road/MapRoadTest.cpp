// The world map as a player gets it: the client's own composition (the registrations and hooks
// the program installs) on the built pack, signed in through the real screens against the fake
// account service and the fake game server. Nothing here installs a hook or builds a scene; what
// the shipped client lacks, these tests miss too.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scene/MapManager.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "app/util/ColorInstance.h"
#include "client/runs/ArenaRun.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Misses.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "sdk/core/Http2.h"
#include "tests/client_road/RealmRoadFixture.h"
#include "ui/UIFind.h"
#include "ui/UITipRoot.h"
#include "world/hud/OuterCity.h"
#include "world/map/WorldMapModule.h"
#include "world/render/FogOfWar.h"
#include "world/screens/UIHudMap.h"
#include "world/screens/UIMapWidgets.h"

namespace {

constexpr std::int64_t kOwnTroop = 20001;
constexpr std::int64_t kWolf = 30001;
constexpr std::int64_t kRival = 20002;
constexpr std::int64_t kNpc = -3;

class MapRoadTest : public roadtest::RealmRoadFixture {
protected:
    // Steps exactly `frames` frames, or fewer when done comes first; true when it came.
    static bool WithinFrames(int frames, const std::function<bool()>& done) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            sdk::Http2::Poll(1);
            engine::FrameLoop::Instance().Step(1.0f / 60.0f);
        }
        return done();
    }

    static std::shared_ptr<world::WorldMapModule> LoadedMap() {
        auto module = world::WorldMapModule::Current();
        if (!module || app::MapManager::Instance().CurrMapModule() != module || (module->mapStatus & 2) == 0) {
            return nullptr;
        }
        return module;
    }
    static std::shared_ptr<engine::GameObject> WorldScreen(const std::string& name, std::int64_t id) {
        const auto& all = app::UIManager::Instance().ui3DDics();
        auto found = all.find(app::UIManager::Key3D(name, id));
        if (found == all.end() || !engine::Alive(found->second.ui3d) || !found->second.ui3d->activeSelf()) return nullptr;
        return found->second.ui3d;
    }
    static std::shared_ptr<world::UIMapWidgets> Widget(std::int64_t id) {
        auto go = WorldScreen("UIMapWidgets", id);
        return go ? go->GetComponent<world::UIMapWidgets>() : nullptr;
    }
    static std::shared_ptr<world::UIHudMap> FullMap() {
        auto go = app::UIManager::Instance().FindOpen(world::UIHudMap::kName);
        return go ? go->GetComponent<world::UIHudMap>() : nullptr;
    }
    static std::shared_ptr<engine::GameObject> Point(const world::UIHudMap& map, std::int32_t city) {
        for (const auto& [id, point] : map.DicCityPoint) {
            if (id == city && engine::Alive(point)) return point;
        }
        return nullptr;
    }
    static std::string Local(const std::string& key) { return app::TableManager::Instance().GetLocalString(key); }
    static bool Shown(const std::shared_ptr<engine::Transform>& t) {
        return t && t->gameObject() && t->gameObject()->activeInHierarchy();
    }

};

TEST_F(MapRoadTest, TheShippedMapOpensWidgetsPlatesPiecesAndTheFullMapAndLiftsTheFog) {
    StartRealm("hud", {
                          // The player is of kingdom 101, revives at city 1002; city 1004 holds an airdrop.
                          "on 105 send 2006 kingdomId: 101",
                          "on 105 send 3010 mainCityId: 1002 level: 1 playerName: \"Local player\"",
                          "on 105 send 5036 citys: 1004",
                          // An NPC with a task and a troop of another kingdom beside the own troop.
                          "on 5004 sprite -3 playerTroop 1034 1030 clanName: \"npc_name_3\" power: 800 moveSpeed: 3 "
                          "kingdomId: 101",
                          "on 5004 send 5008 spriteId: -3 taskId: 21",
                          "on 5004 sprite 20002 playerTroop 1000 1040 pid: 10003 clanName: \"Rival\" clanLevel: 2 "
                          "power: 500 moveSpeed: 1 kingdomId: 102",
                      });
    Boot();
    ASSERT_TRUE(RunUntil([] { return LoadedMap() != nullptr; })) << "the world map never finished loading";
    EXPECT_NE(engine::Camera::main(), nullptr);
    EXPECT_EQ(engine::Misses::Count(engine::MissKind::MainCamera), 0u);

    // Widgets above the own troop, the wolf, the rival and the NPC.
    ASSERT_TRUE(RunUntil([] { return Widget(kOwnTroop) && Widget(kWolf) && Widget(kRival) && Widget(kNpc); }))
        << "own " << (Widget(kOwnTroop) != nullptr) << " wolf " << (Widget(kWolf) != nullptr) << " rival "
        << (Widget(kRival) != nullptr) << " npc " << (Widget(kNpc) != nullptr);
    auto rival = Widget(kRival);
    ASSERT_TRUE(rival->mName);
    EXPECT_EQ(rival->mName->text(), app::ColorInstance::Instance().NameAddColorKey("Rival", "player_02"));
    EXPECT_TRUE(Shown(Widget(kNpc)->mNpc)) << "the NPC's task marker";
    EXPECT_FALSE(Shown(rival->mNpc));

    // The full-screen map from the HUD's mini-map button.
    auto hud = world::hud::OuterCity::Instance();
    ASSERT_TRUE(hud && hud->mMiniMapBtn);
    hud->mMiniMapBtn->Click();
    ASSERT_TRUE(RunUntil([] {
        auto map = FullMap();
        return map && Point(*map, 1001) && Point(*map, 1002) && Point(*map, 1004) && Point(*map, 3001);
    }, 20.0));
    auto map = FullMap();
    auto badge = [&map](std::int32_t city) -> std::string {
        auto text = ui::UIFind::Get<engine::Text>(Point(*map, city)->transform(), "mCapitalIcon/air/BG/mMapPointText");
        return text ? text->text() : "(no badge)";
    };
    EXPECT_EQ(badge(1004), Local("ui_map_txt_03")) << "the airdrop city's badge";
    EXPECT_EQ(badge(1002), Local("ui_map_txt_05")) << "the revive city's badge";
    EXPECT_EQ(badge(1001), "(no badge)");

    // City 3001 belongs to kingdom 103 and was never visited: no teleport, and the limit line
    // names the other kingdom.
    Point(*map, 3001)->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(Shown(map->mTeleportBtn->transform()));
    EXPECT_TRUE(Shown(map->mLimitText));
    EXPECT_EQ(map->mLimitTextText->text(), Local("ui_map_txt_02"));

    // The visited capital may be reached: the teleport flies the troop there, and standing at the
    // city opens its name plate.
    Point(*map, 1001)->GetComponent<engine::Button>()->Click();
    ASSERT_TRUE(Shown(map->mTeleportBtn->transform()));
    map->mTeleportBtn->Click();
    ASSERT_TRUE(RunUntil([] { return WorldScreen("UICityLife", 1001) != nullptr; })) << "no plate at the capital";
    EXPECT_FALSE(FullMap());

    // A pick-up the server gives the player opens its chest, whose pieces fly to the troop.
    game_->Command("sprite 40002 pickup 421 1631 itemInfo { cfgId: 1 } needEnergy: 5 ownerPid: 10002");
    bool flying = false;
    ASSERT_TRUE(RunUntil([&flying] {
        auto h = world::hud::OuterCity::Instance();
        flying = flying || (h && !h->ListPickUpItemFlying.empty());
        return flying;
    }, 20.0)) << "no chest pieces flew";

    // The fog over the player's kingdom: city 2001 comes to kingdom 101, and its region's cells
    // (the city's own among them) are painted clear.
    auto module = LoadedMap();
    ASSERT_TRUE(module && module->fow && module->fow->fogMaskTex);
    auto clear = [&module] { return module->fow->fogMaskTex->GetPixel(1620 / 8, 1600 / 8).r == 1.0f; };
    EXPECT_FALSE(clear());
    game_->Command("send 5040 cityOwners { cityCfgId: 2001 kingdomId: 101 }");
    EXPECT_TRUE(RunUntil(clear)) << "the fog stayed over city 2001";
}

TEST_F(MapRoadTest, TheCloudsLiftWithinThreeSecondsOfTheMapAfterAnArenaDuel) {
    StartRealm("arena");
    std::FILE* log = std::fopen((data_.path() / "arena_run.txt").c_str(), "w");
    ASSERT_NE(log, nullptr);
    client::ArenaRun run(log);
    Boot();
    run.Install();
    const bool back = RunUntil(
        [&run] {
            run.AfterFrame();
            return run.framesSinceBack() >= 0;
        },
        240.0);
    std::fclose(log);
    ASSERT_TRUE(back) << "the duel never came back to the world map";
    auto tips = ui::UITipRoot::instance();
    ASSERT_TRUE(tips && tips->mCloud);
    auto cloud = tips->mCloud->transform();
    EXPECT_GT(cloud->localScale().x, 0.0f) << "the duel's end covered the screen";
    EXPECT_TRUE(WithinFrames(180, [&cloud] { return cloud->localScale().x == 0.0f; }))
        << "the clouds still cover the map 3 s after it came back";
}

}  // namespace
