#include <gtest/gtest.h>

#include "app/audio/AudioManager.h"
#include "app/boot/GameBoot.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Misses.h"
#include "platform/engine/input/Gesture.h"
#include "world/scenery/MapRender.h"
#include "tests/world/map/MapFixture.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/MonsterData.h"
#include "world/objects/PickUpItem.h"
#include "world/objects/PlayerTroopData.h"

using namespace maptest;

namespace {

class WorldMapModuleTest : public MapFixture {
protected:
    // The frame (counted from 1 after entering) in which each listed request first went out.
    std::vector<std::int32_t> CodesSent() const {
        std::vector<std::int32_t> codes;
        for (const auto& s : server->sent()) codes.push_back(s.code);
        return codes;
    }
    void ListenLoading() {
        core::EventManager::Instance().Subscribe(
            core::WorldMapLoadCompleted,
            core::MyEventAction<>::FromClosure([this] { ++loadCompleted; }, this));
    }
    int loadCompleted = 0;
};

TEST_F(WorldMapModuleTest, LoadingAsksForCitiesThenTheViewAndFinishesOnTheOwnTroop) {
    engine::LogCapture quiet;
    ListenLoading();
    EnterMap();
    EXPECT_EQ(SentCount<msg::email::PullEmailReq>(Code::Msg_Email_PullEmailReq), 1u);
    // Steps 0, 1 and 2 take one frame each; nothing else goes out meanwhile.
    server->ClearSent();
    const int stepBefore = module()->loadStep;
    while (module()->loadStep < 3) Step();
    EXPECT_EQ(CodesSent(), (std::vector<std::int32_t>{Code::Msg_City_CityListReq, Code::Msg_Map_OpenEyeshotReq}));
    EXPECT_LE(stepBefore, 1);
    EXPECT_TRUE(module()->fow);
    // Waiting for the own troop: another troop does not end the wait.
    Sprite(Troop(30005, 1000, 1000));
    Step(3);
    EXPECT_EQ(module()->loadStep, 3);
    EXPECT_EQ(loadCompleted, 0);
    EXPECT_EQ(module()->mapStatus, 1);

    Sprite(Troop(kOwnTroop, 100, 200));
    EXPECT_TRUE(module()->CurrentControlCharacterMovement());
    Step();
    EXPECT_EQ(loadCompleted, 1);
    EXPECT_EQ(module()->mapStatus, 3);
    EXPECT_EQ(module()->mapRender->LastAreaId, (1 << 16) | 3);
    EXPECT_EQ(module()->mapRender->LastGrassIndexId, (12 << 16) | 25);
    EXPECT_EQ(game().OwnPlayerTroopData()->id, kOwnTroop);
    EXPECT_EQ(scaled, 1);
}

TEST_F(WorldMapModuleTest, AfterReconnectAnOwnTroopAlreadyThereEndsStepThreeInItsFirstFrame) {
    engine::LogCapture quiet;
    LoadMap();
    ListenLoading();
    server->ClearSent();
    module()->Reconnect();
    EXPECT_EQ(module()->loadStep, 0);
    Step(3);  // steps 0, 1, 2 again: both requests go out once more
    EXPECT_EQ(CodesSent(), (std::vector<std::int32_t>{Code::Msg_City_CityListReq, Code::Msg_Map_OpenEyeshotReq}));
    EXPECT_EQ(loadCompleted, 0);
    Step();
    EXPECT_EQ(loadCompleted, 1);
    EXPECT_EQ(module()->loadStep, 4);
}

TEST_F(WorldMapModuleTest, DestroyQueueReleasesTheTouchedObjectOnlyForItsOwnId) {
    engine::LogCapture quiet;
    LoadMap();
    Sprite(Monster(30001, 1040, 1024));
    Sprite(Monster(30002, 1060, 1024));
    auto touched = world::WorldObjects::Get(30001);
    ASSERT_TRUE(touched);
    game().curHitObjData = touched;
    auto ring = module()->selCycle;
    ASSERT_TRUE(ring);
    ring->SetParent(touched->gameObject->transform(), false);
    std::vector<std::int64_t> resets;
    core::EventManager::Instance().Subscribe(
        core::UIMain_Show_City_Monster_ApproachingTarget_BtnGroup,
        core::MyEventAction<msg::enums::SpriteType, std::int64_t, std::int32_t>::FromClosure(
            [&](msg::enums::SpriteType type, std::int64_t id, std::int32_t) { resets.push_back(type * 1000 + id); },
            this));

    // Another object: the ring stays, the HUD is not told.
    game().toDestroyWorldObjList.insert(30002);
    game().collideCheckList.insert(30002);
    game().collideCheckList.insert(777);
    game().toDestroyWorldObjList.insert(777);  // not on the map: only leaves the candidates
    Step();
    EXPECT_FALSE(world::WorldObjects::Get(30002));
    EXPECT_FALSE(game().collideCheckList.contains(777));
    EXPECT_EQ(ring->parent(), touched->gameObject->transform());
    EXPECT_TRUE(resets.empty());

    game().toDestroyWorldObjList.insert(30001);
    Step();
    EXPECT_FALSE(world::WorldObjects::Get(30001));
    EXPECT_FALSE(ring->parent());
    EXPECT_EQ(resets, (std::vector<std::int64_t>{0}));
    EXPECT_TRUE(game().toDestroyWorldObjList.empty());
    core::EventManager::Instance().RemoveAllSubscribe(core::UIMain_Show_City_Monster_ApproachingTarget_BtnGroup);
}

TEST_F(WorldMapModuleTest, ScenesOfTroopsMonstersAndChestsFollowTheirKind) {
    engine::LogCapture quiet;
    LoadMap();
    Sprite(Monster(30001, 1040, 1024));
    Sprite(Monster(30003, 1050, 1024, 1003));
    auto walker = world::WorldObjects::Find<world::MonsterData>(30001);
    auto camp = world::WorldObjects::Find<world::MonsterData>(30003);
    ASSERT_TRUE(walker && camp);
    EXPECT_TRUE(walker->ControlCharacterMovement);
    EXPECT_FALSE(camp->ControlCharacterMovement);  // only Type 2 moves
    EXPECT_EQ(camp->monsterType, 1);
    EXPECT_EQ(walker->gameObject->transform()->parent(), module()->movableObjectTran);

    auto own = world::WorldObjects::Find<world::PlayerTroopData>(kOwnTroop);
    ASSERT_TRUE(own && own->ControlCharacterMovement);
    EXPECT_EQ(own->ControlCharacterMovement->cType, world::CharacterType::MyTroop);
    EXPECT_TRUE(own->ControlCharacterMovement->Arrows);
    EXPECT_EQ(own->assetName, "AnimMapTroop");

    struct Case {
        const char* name;
        bool equip;
        bool item;
        const char* asset;
        bool hasItem;
    };
    const Case cases[] = {
        {"equipment only", true, false, "SH_Chest_3", true},
        {"item only", false, true, "SH_Chest_2", true},
        {"both: no item", true, true, "SH_Chest_1", false},
    };
    std::int64_t id = 40000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        msg::map::PickupItemInfo info;
        if (c.equip) {
            info.mutable_equipinfo()->set_cfgid(1);
            info.mutable_equipinfo()->mutable_equipinfo()->set_quality(3);
        }
        if (c.item) info.mutable_iteminfo()->set_cfgid(1);
        if (!c.hasItem) info.set_soldiercfgid(7);
        Sprite(Ntf(++id, msg::enums::pickup, 1010, 1040, info.SerializeAsString()));
        auto chest = world::WorldObjects::Find<world::PickUpItem>(id);
        ASSERT_TRUE(chest);
        EXPECT_EQ(chest->assetName, c.asset);
        EXPECT_EQ(chest->itemInfo != nullptr, c.hasItem);
        ASSERT_TRUE(chest->gameObject);
        EXPECT_EQ(chest->gameObject->layer(), engine::LayerMask::kWalkableObject);
    }
}

TEST_F(WorldMapModuleTest, LeavingTheMapLeavesNoObjectCrowdOrSubscription) {
    engine::LogCapture quiet;
    LoadMap();
    Sprite(Monster(30001, 1040, 1024));
    auto own = world::WorldObjects::Find<world::PlayerTroopData>(kOwnTroop);
    std::weak_ptr<engine::GameObject> ownObject = own->gameObject;
    own.reset();
    ASSERT_TRUE(app::GameBoot::troopManager);
    ASSERT_GT(core::EventManager::Instance().SubscriberCount(core::Camera_Height_Change), 0u);
    ASSERT_FALSE(app::GameBoot::targetPriorityDic->empty());

    app::MapManager::Instance().TravelToScene("LoginScene", false);
    engine::FrameLoop::Instance().StepSeconds(0.5f);
    EXPECT_TRUE(game().allWorldObjDics.empty());
    EXPECT_FALSE(app::GameBoot::troopManager);
    EXPECT_EQ(core::EventManager::Instance().SubscriberCount(core::Camera_Height_Change), 0u);
    EXPECT_TRUE(app::GameBoot::targetPriorityDic->empty());
    EXPECT_FALSE(world::WorldObjects::SessionOpen());
    EXPECT_FALSE(engine::Alive(ownObject.lock()));
    // A sprite for the map that is gone changes nothing.
    Sprite(Monster(30009, 10, 10));
    EXPECT_TRUE(game().allWorldObjDics.empty());
}

TEST_F(WorldMapModuleTest, JoystickPressAndReleaseAreAnnouncedOnceEach) {
    engine::LogCapture quiet;
    LoadMap();
    Listen(core::JoystickMove);
    Listen(core::Joystick_Move_Stop);
    auto* m = module().get();
    // The module's own callback, driven as the joystick's pan gesture drives it.
    struct Driver : engine::PanGesture {
        void Set(engine::GestureState s) { SetState(s); }
    };
    auto driver = std::make_shared<Driver>();
    driver->AddStateChanged([m](engine::Gesture& g) { m->JoystickGestureCallback(g); });
    driver->Set(engine::GestureState::Began);
    driver->Set(engine::GestureState::Ended);
    EXPECT_EQ(events, (std::vector<std::string>{std::to_string(core::JoystickMove),
                                                std::to_string(core::Joystick_Move_Stop)}));
    // The release sent the stop report at once.
    auto reports = server->SentOf<msg::map::MoveByDirReq>(Code::Msg_Map_MoveByDirReq);
    ASSERT_FALSE(reports.empty());
    EXPECT_TRUE(reports.back()->stop());
}

}  // namespace

namespace {

class WorldMapMusicTest : public MapFixture, public ::testing::WithParamInterface<std::pair<float, const char*>> {};

// The music row is the first Float_values entry rounded half to even.
TEST_P(WorldMapMusicTest, MusicRowIsTheConstEntryRoundedHalfToEven) {
    engine::LogCapture quiet;
    AddMusic(GetParam().first);
    EnterMap();
    const auto& source = app::AudioManager::Instance().bgAudioSource();
    ASSERT_TRUE(source && source->clip());
    EXPECT_EQ(source->clip()->GetName(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Rows, WorldMapMusicTest,
                         ::testing::Values(std::make_pair(22.5f, "bgm_22"), std::make_pair(23.5f, "bgm_24")));

}  // namespace

namespace {

// The travel an EnterMapNtf for the map makes while the map is shown: the scene is left, every
// object goes, and the new load asks for the view again.
TEST_F(WorldMapModuleTest, EnteringTheMapAgainWhileOnItReloadsIt) {
    engine::LogCapture quiet;
    LoadMap();
    Sprite(Monster(30001, 1040, 1024));
    std::weak_ptr<engine::GameObject> body = world::WorldObjects::Get(30001)->gameObject;
    auto first = module();
    server->ClearSent();
    app::MapManager::Instance().TravelToScene("TheWorld", false);
    EXPECT_TRUE(game().allWorldObjDics.empty());
    EnterMap();
    EXPECT_EQ(module(), first);  // one module, kept across visits
    EXPECT_FALSE(engine::Alive(body.lock()));
    while (module()->loadStep < 3) Step();
    EXPECT_EQ(SentCount<msg::map::OpenEyeshotReq>(Code::Msg_Map_OpenEyeshotReq), 1u);
    Sprite(Troop(kOwnTroop, 1024, 1024));
    Step();
    EXPECT_EQ(module()->mapStatus, 3);
}

// The map's widgets, plates and markers need the main camera: a scene without one says so at
// entry, once, and counts the miss; one with it says nothing.
TEST_F(WorldMapModuleTest, EnteringASceneWithoutAMainCameraIsALoggedAndCountedMiss) {
    for (const bool main : {false, true}) {
        SCOPED_TRACE(main ? "main camera" : "no main camera");
        std::string scene = kWorldScene;
        if (main) {
            const std::string plain = R"({"type": "Camera"})";
            scene.replace(scene.find(plain), plain.size(), R"({"type": "Camera", "fields": {"main": true}})");
        }
        UseScenes({{"TheWorld", scene}, {"LoginScene", R"({"roots": []})"}});
        engine::Misses::Reset();
        engine::LogCapture log;
        EnterMap();
        EXPECT_EQ(log.Contains("TheWorld has no main camera"), !main);
        EXPECT_EQ(engine::Misses::Count(engine::MissKind::MainCamera), main ? 0u : 1u);
        if (!main) {
            EXPECT_EQ(engine::Misses::FirstNames(engine::MissKind::MainCamera), std::vector<std::string>{"TheWorld"});
        }
        app::MapManager::Instance().TravelToScene("LoginScene", false);
        for (int i = 0; i < 60; ++i) Step();
    }
}

}  // namespace

namespace {

// A sprite notice between the travel and the module's entry, on the first visit and on a reload
// (an EnterMapNtf for the map while on it): the records wait for the entered scene, which makes
// their objects, and the loading ends on the own troop. The notice repeated makes no second object.
TEST_F(WorldMapModuleTest, SpriteNoticesBeforeTheEntryGetTheirObjectsInTheEnteredScene) {
    engine::LogCapture quiet;
    ListenLoading();
    // The bus-level server is no connection: the entry would take the map for cut off and drop
    // every object it holds, as a real disconnection does.
    game().keepKickOff = true;
    for (bool reload : {false, true}) {
        SCOPED_TRACE(reload ? "reload" : "first visit");
        loadCompleted = 0;
        app::MapManager::Instance().TravelToScene("TheWorld", false);
        ASSERT_TRUE(module());
        ASSERT_EQ(module()->mapStatus, 0);
        Sprite(Troop(kOwnTroop, 1024, 1024));
        Sprite(Monster(30001, 1040, 1024));
        for (int i = 0; i < 120 && (module()->mapStatus & 1) == 0; ++i) Step();
        for (int i = 0; i < 10 && module()->loadStep < 4; ++i) Step();
        EXPECT_EQ(module()->loadStep, 4);
        EXPECT_EQ(loadCompleted, 1);
        auto own = world::WorldObjects::Get(kOwnTroop);
        auto monster = world::WorldObjects::Get(30001);
        ASSERT_TRUE(own && monster);
        for (const auto& object : {own, monster}) {
            ASSERT_TRUE(engine::Alive(object->gameObject));
            EXPECT_EQ(object->gameObject->transform()->parent(), module()->movableObjectTran);
        }
        const auto body = own->gameObject;
        Sprite(Troop(kOwnTroop, 1030, 1024));
        EXPECT_EQ(own->gameObject, body);
    }
}

}  // namespace
