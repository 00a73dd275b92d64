/*
 * Feeds server notices to the map's handlers and checks the objects, bodies and screens that
 * result. Each test starts with a loaded map that holds just the own troop, and counts of objects
 * include it. Map data and the visible body are checked separately, because a defeat removes the
 * first at once and the second after a delay. The last tests send thousands of notices to check
 * the limit on held objects and the summing up of log lines.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "app/boot/GameBoot.h"
#include "crowd/TroopManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/runtime/String.h"
#include "tests/world/map/MapFixture.h"
#include "world/map/MapHandlers.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/CityData.h"
#include "world/objects/MapDistances.h"
#include "world/objects/MonsterData.h"
#include "world/objects/PickUpItem.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/WorldMapSeams.h"

using namespace maptest;
using world::WorldObjects;

namespace {

// Holds a log capture over the whole test, so the lines that refused notices write can be counted
// and do not fill the output.
class MapHandlersTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        // Created before loading, so that lines written while the map loads are captured as well.
        quiet = std::make_unique<engine::LogCapture>();
        LoadMap();
    }
    void TearDown() override {
        // The capture ends before the base fixture is taken down, in the reverse order of the
        // setup.
        quiet.reset();
        MapFixture::TearDown();
    }
    // The avatar id is the row in Table_City, while the sprite id is the object on the map. The
    // notice's x and z can stay 0, as the table row decides the place.
    static msg::map::SpriteNtf City(std::int64_t id, std::int32_t cfgId, float x = 0, float z = 0) {
        msg::map::CityInfo info;
        info.mutable_avatar()->set_id(cfgId);
        info.mutable_avatar()->set_kingdomid(101);
        info.set_maxdurable(500);
        info.set_nowdurable(400);
        return Ntf(id, msg::enums::citySprite, x, z, info.SerializeAsString());
    }
    // The handlers decide on the troop power left after the hit, so 0 means defeat. The damage
    // figure is a constant 10 and plays no part in the checks.
    void Damage(std::int64_t attacker, std::int64_t defender, std::int64_t power) {
        msg::battle::TroopDamageNtf ntf;
        ntf.set_attacker(attacker);
        ntf.set_defender(defender);
        ntf.set_damage(10);
        ntf.set_trooppower(power);
        server->Inject(Code::Msg_Battle_TroopDamageNtf, ntf);
    }
    std::size_t Objects() const { return game().allWorldObjDics.size(); }
    std::unique_ptr<engine::LogCapture> quiet;
};

// Notices that must leave the map as it was, each against a map with the own troop and one monster.
TEST_F(MapHandlersTest, SpriteNoticesThatAreRefusedChangeNothing) {
    Sprite(Monster(30001, 1040, 1024));
    msg::map::PickupItemInfo empty;
    // Durability is set so that the info parses and is not empty. The missing avatar is then the
    // one reason left to refuse it.
    msg::map::CityInfo noAvatar;
    noAvatar.set_maxdurable(5);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        msg::map::SpriteNtf ntf;
    };
    // The cases cover unknown types, bytes that do not parse, missing data, coordinates that are
    // not finite, and an id already held by an object of another type. In the last two the notice
    // itself is well formed, and it is the clash of types that refuses it.
    const Case cases[] = {
        {"type 0", Ntf(50, msg::enums::noSprite, 1, 1, "")},
        {"type 5", Ntf(51, static_cast<msg::enums::SpriteType>(5), 1, 1, "")},
        {"unparsable info", Ntf(52, msg::enums::monster, 1, 1, std::string("\xff\xff\xff", 3))},
        {"city without avatar", Ntf(53, msg::enums::citySprite, 1, 1, noAvatar.SerializeAsString())},
        {"city without a table row", City(54, 4242)},
        {"pick-up giving nothing", Ntf(55, msg::enums::pickup, 1, 1, empty.SerializeAsString())},
        {"non-finite x", Monster(56, nan, 1)},
        {"infinite z", Troop(57, 1, std::numeric_limits<float>::infinity())},
        {"troop notice for the monster's id", Troop(30001, 5, 5)},
        {"city notice for the own troop's id", City(kOwnTroop, 1001)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite(c.ntf);
        // Two objects are the own troop and monster 30001. Finding both by their types shows that
        // a clashing notice did not replace one of them either.
        EXPECT_EQ(Objects(), 2u);
        EXPECT_TRUE(WorldObjects::Find<world::MonsterData>(30001));
        EXPECT_TRUE(WorldObjects::Find<world::PlayerTroopData>(kOwnTroop));
    }
}

TEST_F(MapHandlersTest, KnownObjectsTakeTheNewStateButMonstersAndChestsStayWhereTheyAre) {
    Sprite(Monster(30001, 1040, 1024));
    auto monster = WorldObjects::Find<world::MonsterData>(30001);
    // A copy of the position, taken before the update, since the transform could change in place.
    const auto placed = monster->gameObject->transform()->position();
    auto update = Monster(30001, 1500, 1500);
    // Replaces the info that Monster() wrote, which has a move speed of 1. The new one leaves the
    // speed out, so it reads as 0 after parsing.
    msg::map::MonsterInfo info;
    info.set_cfgid(1001);
    info.set_power(77);
    update.set_typeinfo(info.SerializeAsString());
    Sprite(update);
    EXPECT_EQ(Objects(), 2u);
    // The same pointer as before: an update changes the held object and does not build a new one.
    EXPECT_EQ(WorldObjects::Find<world::MonsterData>(30001), monster);
    EXPECT_EQ(monster->nowPower, 77);
    EXPECT_EQ(monster->moveSpeed, 0.0f);  // absent fields replace the held ones
    // The data takes the new coordinates while the body stays where it was placed, so the two
    // positions may differ for a monster.
    EXPECT_FLOAT_EQ(monster->pos.x, 1500.0f);
    EXPECT_EQ(monster->gameObject->transform()->position(), placed);

    // A second troop notice without moveSpeed stops the troop.
    Sprite(Troop(30002, 10, 10));
    // The builder's default speed is 6, so the first notice made a moving troop. A speed of 0 is
    // the field's default value and reads the same as an absent one.
    Sprite(Troop(30002, 12, 10, 0, 0.0f));
    auto troop = WorldObjects::Find<world::PlayerTroopData>(30002);
    EXPECT_EQ(troop->moveSpeed, 0.0f);
    // The speed is held twice, in the troop's data and in its movement component, and an update
    // has to reach both.
    ASSERT_TRUE(troop->ControlCharacterMovement);
    EXPECT_EQ(troop->ControlCharacterMovement->moveSpeed, 0.0f);
}

TEST_F(MapHandlersTest, CitiesArePlacedByTheirTableRowAndUpdatedByTheCityNotices) {
    // Sent twice in this test. Before the city exists it has nothing to update and must not create
    // it; the second time the same message is applied.
    msg::city::CityListAck early;
    auto* listed = early.add_cities();
    listed->set_id(1001);
    listed->set_kingdomid(202);
    server->Inject(Code::Msg_City_CityListAck, early);  // before the city's sprite: nothing
    EXPECT_FALSE(WorldObjects::Get(1001));

    // The notice places the city at (5, 5), but the table row's (420, 1630) wins. The type 5 also
    // comes from the row, while kingdom and durability come from the notice.
    Sprite(City(1001, 1001, 5, 5));
    auto city = WorldObjects::Find<world::CityData>(1001);
    ASSERT_TRUE(city);
    EXPECT_FLOAT_EQ(city->pos.x, 420.0f);
    EXPECT_FLOAT_EQ(city->pos.z, 1630.0f);
    EXPECT_EQ(city->cityType, 5);
    EXPECT_EQ(city->KingdomId, 101);
    EXPECT_EQ(city->nowDurable, 400);

    msg::city::CityNtf ntf;
    ntf.mutable_city()->set_id(1001);
    ntf.mutable_city()->set_kingdomid(303);
    ntf.mutable_city()->set_burnendts(123456);
    server->Inject(Code::Msg_City_CityNtf, ntf);
    EXPECT_EQ(city->KingdomId, 303);
    EXPECT_EQ(city->burnEndTime, 123456);
    server->Inject(Code::Msg_City_CityListAck, early);
    // The kingdom has gone from 101 through 303 to 202, so each kind of notice overwrites what the
    // one before it left.
    EXPECT_EQ(city->KingdomId, 202);
}

TEST_F(MapHandlersTest, LegionLeadersOfNewAndKnownTroops) {
    struct Case {
        const char* name;
        std::int64_t first;   // leader in the creating notice
        std::int64_t second;  // leader in the update (-1: no update)
        std::int64_t held;
    };
    // A creating notice sets any leader, even the troop itself. For a known troop, 0 clears the
    // leader, but the change from 77 to 88 is ignored and 77 stays.
    const Case cases[] = {
        {"new troop leading itself keeps its own id", 30010, -1, 30010},
        {"new troop following another", 77, -1, 77},
        {"known troop's own id is not applied", 0, 30010, 0},
        {"known troop keeps the old leader on a change", 77, 88, 77},
        {"known troop leaves its legion", 77, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite(Troop(30010, 10, 10, c.first));
        // The test is for >= 0 because 0 is a real update, the one that leaves the legion; -1
        // alone means that no second notice is sent.
        if (c.second >= 0) Sprite(Troop(30010, 10, 10, c.second));
        auto troop = WorldObjects::Find<world::PlayerTroopData>(30010);
        ASSERT_TRUE(troop);
        EXPECT_EQ(troop->LegionLeaderId, c.held);
        // Removes the troop so that the next case creates it afresh. Otherwise its first notice
        // would count as an update and follow the other rules.
        msg::map::RemoveSpriteNtf remove;
        remove.add_id(30010);
        server->Inject(Code::Msg_Map_RemoveSpriteNtf, remove);
    }
}

TEST_F(MapHandlersTest, PickUpsKeepTheirEnergyAndOpenForTheirOwnerOnEveryNotice) {
    msg::map::PickupItemInfo info;
    // The item makes the pick-up give something; a pick-up that gives nothing is refused.
    info.mutable_iteminfo()->set_cfgid(1);
    info.set_needenergy(5);
    info.set_ownerpid(kPlayer);
    Sprite(Ntf(40001, msg::enums::pickup, 1010, 1040, info.SerializeAsString()));
    // The second notice asks for 9 energy, but the chest keeps the 5 it was created with. It still
    // counts as a notice for its owner and opens the item again.
    info.set_needenergy(9);
    Sprite(Ntf(40001, msg::enums::pickup, 1010, 1040, info.SerializeAsString()));
    info.set_ownerpid(kPlayer + 1);
    Sprite(Ntf(40001, msg::enums::pickup, 1010, 1040, info.SerializeAsString()));
    auto chest = WorldObjects::Find<world::PickUpItem>(40001);
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->NeedEnergy, 5);
    EXPECT_TRUE(chest->animation);
    // Three notices but two openings: the third named another player as the owner.
    EXPECT_EQ(opened, (std::vector<std::int64_t>{40001, 40001}));
}

TEST_F(MapHandlersTest, RemoveSpriteDestroysAtOnceAndSkipsUnknownIds) {
    Sprite(Monster(30001, 1040, 1024));
    // A weak pointer lets the test look at the body later without keeping it alive itself.
    std::weak_ptr<engine::GameObject> body = WorldObjects::Get(30001)->gameObject;
    msg::map::RemoveSpriteNtf ntf;
    // A notice without ids is valid and removes nothing.
    server->Inject(Code::Msg_Map_RemoveSpriteNtf, ntf);
    EXPECT_EQ(Objects(), 2u);
    // An unknown id must not stop the ones after it from being handled, and the second 30001 finds
    // the object already gone.
    ntf.add_id(999);
    ntf.add_id(30001);
    ntf.add_id(30001);
    server->Inject(Code::Msg_Map_RemoveSpriteNtf, ntf);
    EXPECT_EQ(Objects(), 1u);
    EXPECT_FALSE(engine::Alive(body.lock()));
}

TEST_F(MapHandlersTest, RoutesStopsAndPlacements) {
    Sprite(Troop(30002, 5, 5));
    auto troop = WorldObjects::Find<world::PlayerTroopData>(30002);
    // Gives the body a known height of 10, because the notices carry only x and z and the height
    // has to come from somewhere else.
    troop->gameObject->transform()->SetLocalPosition(engine::Vector3(5, 10, 5));
    msg::map::MoveByPathNtf path;
    path.set_spriteid(30002);
    // The list is flat and read in pairs of x and z, so these four numbers are the points (10, 20)
    // and (30, 40).
    for (float v : {10.0f, 20.0f, 30.0f, 40.0f}) path.add_coords(v);
    server->Inject(Code::Msg_Map_MoveByPathNtf, path);
    const auto& points = troop->ControlCharacterMovement->pathPoints;
    ASSERT_TRUE(points.has_value());
    std::vector<engine::Vector3> at;
    // The height is overwritten with 10 so that the comparison below depends on x and z alone.
    for (const auto& p : *points) at.push_back(engine::Vector3(p.pos.x, 10.0f, p.pos.z));
    // At least two points, not exactly two, as the route may hold more than the notice named. Its
    // end is what has to match.
    ASSERT_GE(at.size(), 2u);
    EXPECT_EQ(at.back(), engine::Vector3(30, 10, 40));
    EXPECT_TRUE(autoGoing.empty());  // not the own troop

    // An odd list is refused whole, also for the own troop.
    msg::map::MoveByPathNtf odd;
    odd.set_spriteid(kOwnTroop);
    for (float v : {1.0f, 2.0f, 3.0f}) odd.add_coords(v);
    server->Inject(Code::Msg_Map_MoveByPathNtf, odd);
    EXPECT_TRUE(autoGoing.empty());
    // The fourth number completes the pairs (1, 2) and (3, 4), so the list that was refused a
    // moment ago is now accepted, and the hook is told once.
    odd.add_coords(4.0f);
    server->Inject(Code::Msg_Map_MoveByPathNtf, odd);
    EXPECT_EQ(autoGoing, (std::vector<bool>{true}));

    msg::map::StopMoveNtf stop;
    stop.set_spriteid(30002);
    server->Inject(Code::Msg_Map_StopMoveNtf, stop);
    EXPECT_EQ(autoGoing.size(), 1u);
    stop.set_spriteid(kOwnTroop);
    server->Inject(Code::Msg_Map_StopMoveNtf, stop);
    EXPECT_EQ(autoGoing, (std::vector<bool>{true, false}));

    // Placements: the own troop's map view follows; another troop's does not; a monster is no troop.
    std::vector<engine::Vector3> followed;
    // Records where the HUD's map view is told to go, which separates a placement of the own troop
    // from one of any other.
    world::WorldMapSeams::Current().hudMoveMap = [&](const engine::Vector3& p) { followed.push_back(p); };
    msg::map::SyncCoordNtf sync;
    sync.set_spriteid(30002);
    sync.set_x(300);
    sync.set_z(400);
    server->Inject(Code::Msg_Map_SyncCoordNtf, sync);
    // The notice gives x and z, and the height of 10 is kept.
    EXPECT_EQ(troop->pos, engine::Vector3(300, 10, 400));
    EXPECT_TRUE(followed.empty());
    sync.set_spriteid(kOwnTroop);
    server->Inject(Code::Msg_Map_SyncCoordNtf, sync);
    EXPECT_EQ(followed, (std::vector<engine::Vector3>{engine::Vector3(300, 10, 400)}));
}

TEST_F(MapHandlersTest, PowerInfoActionsAndHangOut) {
    Sprite(Monster(30001, 1040, 1024));
    msg::map::SpritePowerNtf power;
    power.set_id(30001);
    power.set_power(42);
    server->Inject(Code::Msg_Map_SpritePowerNtf, power);
    EXPECT_EQ(WorldObjects::Get(30001)->nowPower, 42);

    msg::map::UpdateTroopInfoNtf info;
    info.set_id(30001);  // a monster: ignored
    info.mutable_info()->set_clanlevel(9);
    server->Inject(Code::Msg_Map_UpdateTroopInfoNtf, info);
    // The message is reused, so it still holds the clan level 9 that the monster ignored. That is
    // why the own troop ends up at level 9.
    info.set_id(kOwnTroop);
    info.mutable_info()->set_kingdomid(102);
    info.mutable_info()->set_clanname("Plain name");
    server->Inject(Code::Msg_Map_UpdateTroopInfoNtf, info);
    auto own = WorldObjects::Find<world::PlayerTroopData>(kOwnTroop);
    EXPECT_EQ(own->level, 9);
    EXPECT_EQ(own->kingdom_id, 102);
    EXPECT_EQ(own->Name(), "Plain name");

    msg::map::NpcActionNtf action;
    action.set_spriteid(-7);  // not on the map: stored all the same
    action.set_actioncfgid(3);
    server->Inject(Code::Msg_Map_NpcActionNtf, action);
    EXPECT_EQ(game().DicNpcAction.at(-7), 3);

    msg::battle::SpriteBattleStateNtf battle;
    battle.set_spriteid(kOwnTroop);
    battle.set_isbattling(true);
    server->Inject(Code::Msg_Battle_SpriteBattleStateNtf, battle);
    EXPECT_TRUE(own->inBattleing);

    msg::map::StartHangOutAck hang;
    hang.set_code(0);
    hang.set_remainhangouttime(90000);
    server->Inject(Code::Msg_Map_StartHangOutAck, hang);
    EXPECT_EQ(game().remainHangOutTime, 90000.0f);
    // A code other than 0 reports a failure, so the time of 1 that comes with it must not replace
    // the 90000 already held.
    hang.set_code(3);
    hang.set_remainhangouttime(1);
    server->Inject(Code::Msg_Map_StartHangOutAck, hang);
    EXPECT_EQ(game().remainHangOutTime, 90000.0f);
}

TEST_F(MapHandlersTest, ADefeatRemovesTheDefenderAndItsBodyGoesLater) {
    Sprite(Monster(30001, 1040, 1024));
    Sprite(Monster(30002, 1060, 1024));
    std::weak_ptr<engine::GameObject> body = WorldObjects::Get(30001)->gameObject;
    Listen(core::UIMain_Show_City_Monster_ApproachingTarget_BtnGroup);

    // The power of 0 would defeat the monster if the notice were taken. An attacker that is not on
    // the map makes the handler drop it, so the power stays at 300.
    Damage(12345, 30001, 0);  // unknown attacker: nothing
    EXPECT_EQ(WorldObjects::Get(30001)->nowPower, 300);
    Damage(kOwnTroop, 30001, 1);  // power 1 lives
    EXPECT_TRUE(WorldObjects::Get(30001));
    Damage(kOwnTroop, 30001, 0);
    // The object leaves the map's data at once, while its body stays in the scene until the defeat
    // timer runs out. A lookup by id therefore fails even though the body is still there.
    EXPECT_FALSE(WorldObjects::Get(30001));
    EXPECT_TRUE(engine::Alive(body.lock()));
    // Slightly longer than the 1.5 s of the defeat timer, so the body's end falls inside this
    // step.
    engine::FrameLoop::Instance().StepSeconds(1.7f);
    EXPECT_FALSE(engine::Alive(body.lock()));

    // The own troop beaten stays on the map; the HUD is reset.
    Damage(30002, kOwnTroop, 0);
    EXPECT_TRUE(WorldObjects::Get(kOwnTroop));
    EXPECT_EQ(WorldObjects::Get(kOwnTroop)->nowPower, 0);
}

TEST_F(MapHandlersTest, ASceneChangeInsideTheDefeatTimerLeavesTheNextCrowdAlone) {
    Sprite(Troop(30002, 1060, 1024));
    auto defender = WorldObjects::Find<world::PlayerTroopData>(30002);
    ASSERT_TRUE(defender->ControlCharacterMovement && defender->ControlCharacterMovement->cTroop);
    // The slot is the index the pending timer could use later. It is read now, because the defeat
    // takes the troop away.
    const std::int32_t slot = defender->ControlCharacterMovement->cTroop->troopIndex;
    ASSERT_GE(slot, 0);
    // Lets go of the defender so that the test does not keep it alive past its defeat.
    defender.reset();
    // Starts the timer whose late end is the subject of this test.
    Damage(kOwnTroop, 30002, 0);

    // Leave and come back before the 1.5 s are up: the new crowd has a troop in the same slot.
    app::MapManager::Instance().TravelToScene("LoginScene", false);
    engine::FrameLoop::Instance().StepSeconds(0.3f);
    EnterMap();
    // The boot code holds the manager through another type, and FreeSlotCount is needed from the
    // concrete one. It is fetched after the return to the map, so it is the new crowd.
    auto* crowd = dynamic_cast<::crowd::TroopManager*>(app::GameBoot::troopManager.get());
    ASSERT_TRUE(crowd);
    // Adds slot + 5 troops, for example seven for slot 2, so that the old index is in use again in
    // the new crowd.
    for (int i = 0; i <= slot + 4; ++i) crowd->AddTroop(engine::Vector3(1, 10, 1), engine::Vector3(0, 0, 1), 1);
    const std::size_t free = crowd->FreeSlotCount();
    engine::FrameLoop::Instance().StepSeconds(2.0f);
    // By now the old timer's time has passed. An unchanged count shows that it freed no slot of
    // the new crowd.
    EXPECT_EQ(crowd->FreeSlotCount(), free);
}

TEST_F(MapHandlersTest, BattleResultOpensTheResultScreenWithTheOutcome) {
    msg::battle::BattleResultNtf ntf;
    ntf.set_iswin(true);
    server->Inject(Code::Msg_Battle_BattleResultNtf, ntf);
    Step();
    auto screen = Screen(app::UIManager::Instance().FindOpen("UIMapSettlement"));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->shows, 1);
    EXPECT_EQ(screen->lastData, "True");
}

TEST_F(MapHandlersTest, CommandsWalkToTheNearestTargetOrOpenRegisteredScreens) {
    auto& bus = core::EventManager::Instance();
    auto own = WorldObjects::Find<world::PlayerTroopData>(kOwnTroop);
    auto& movement = *own->ControlCharacterMovement;
    // The distances decide where the walk ends. With the next monster at x = start + 20, a stop of
    // 2 + 7 gives start + 11, and a stop of 2 + 3 gives start + 15.
    world::MapDistances::Current().Set(2.0f, 30.0f, 1.0f, 5.0f);  // collect 2; [0] 3, [1] 7
    const engine::Vector3 start = own->gameObject->transform()->position();

    bus.Publish(core::ExecuteCommand, std::string("HitMonster"), platform::ObjectPtr{}, platform::ObjectPtr{});
    EXPECT_FALSE(movement.doMoveByAI);  // no monster: nothing

    // The farther monster is sent first, so picking the first one found instead of the nearest
    // would give a different destination.
    Sprite(Monster(30001, start.x + 40, start.z));
    Sprite(Monster(30002, start.x + 20, start.z));
    bus.Publish(core::ExecuteCommand, std::string("HitMonster"), platform::ObjectPtr{}, platform::ObjectPtr{});
    const auto nearest = WorldObjects::Get(30002)->gameObject->transform()->position();
    EXPECT_NEAR(movement.moveDestPosition.pos.x, nearest.x - 2.0f - 7.0f, 1e-3f);
    // The optional argument selects which of the two distances is used: with "1" it is 3, and
    // without an argument it is 7. The target remains the same monster.
    bus.Publish(core::ExecuteCommand, std::string("HitMonster"),
                platform::ObjectPtr(std::make_shared<platform::String>("1")), platform::ObjectPtr{});
    EXPECT_NEAR(movement.moveDestPosition.pos.x, nearest.x - 2.0f - 3.0f, 1e-3f);

    // A name that was not registered as a screen is ignored, and so is GoHome without a name. Both
    // are sent before the check, so one frame covers them.
    bus.Publish(core::ExecuteCommand, std::string("OpenUI"),
                platform::ObjectPtr(std::make_shared<platform::String>("UINotAScreen")), platform::ObjectPtr{});
    bus.Publish(core::ExecuteCommand, std::string("GoHome"), platform::ObjectPtr{}, platform::ObjectPtr{});
    Step();
    EXPECT_FALSE(app::UIManager::Instance().FindOpen("UINotAScreen"));
    bus.Publish(core::ExecuteCommand, std::string("GoHome"),
                platform::ObjectPtr(std::make_shared<platform::String>("UIHeroMain")), platform::ObjectPtr{});
    Step();
    auto hero = Screen(app::UIManager::Instance().FindOpen("UIHeroMain"));
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->lastData, "0");
}

}  // namespace

namespace {

// The selection ring hangs on the touched object; an object that leaves the map, by a removal
// notice or by its defeat between two other objects, leaves the ring behind, hidden and free,
// so that a later touch still has a ring to place.
TEST_F(MapHandlersTest, TheSelectionRingOutlivesTheObjectItMarked) {
    // The attacker in the second case. The own troop takes no part in that fight, so the ring has
    // to be released for a defeat between two others too.
    Sprite(Troop(30005, 1000, 1000));
    struct Case {
        const char* how;
        std::function<void()> remove;
    };
    const Case cases[] = {
        {"removal notice",
         [this] {
             msg::map::RemoveSpriteNtf remove;
             remove.add_id(30001);
             server->Inject(Code::Msg_Map_RemoveSpriteNtf, remove);
         }},
        {"defeat of another troop's target",
         [this] {
             Damage(30005, 30001, 0);
             // Waits until just past the defeat delay, since the ring is at risk when the body is
             // destroyed and not when the data goes.
             engine::FrameLoop::Instance().StepSeconds(world::MapHandlers::kDefeatSeconds + 0.1f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Made anew in each round under the same id, as the round before removed it.
        Sprite(Monster(30001, 1040, 1024));
        auto marked = WorldObjects::Get(30001);
        ASSERT_TRUE(marked && marked->gameObject);
        std::weak_ptr<engine::GameObject> body = marked->gameObject;
        auto ring = module()->selCycle;
        ASSERT_TRUE(engine::Alive(ring));
        // Switched on first, so that finding it switched off at the end proves that the removal
        // hid it.
        ring->gameObject()->SetActive(true);
        // As a child of the body the ring would be destroyed together with it, unless it is
        // detached beforehand.
        ring->SetParent(marked->gameObject->transform(), false);
        marked.reset();
        c.remove();
        Step();
        EXPECT_FALSE(engine::Alive(body.lock()));
        EXPECT_TRUE(engine::Alive(ring));
        EXPECT_EQ(ring->parent(), nullptr);
        EXPECT_FALSE(ring->gameObject()->activeSelf());
    }
}

// However many sprites a server names, the map holds at most its bound of them, the nearest to the
// own troop (at 1024, 1024): a nearer newcomer takes the place of the farthest, a farther one is
// dropped with a line that a flood sums up.
TEST_F(MapHandlersTest, TheMapHoldsItsBoundOfSpritesNearestTheOwnTroop) {
    constexpr int kNotices = 3000;
    // The bound counts all objects. The own troop takes one place, which leaves bound - 1 for
    // monsters.
    const std::size_t bound = WorldObjects::kMaxObjects;
    const struct {
        const char* what;
        float firstX, stepX;   // monster i stands at firstX + i * stepX, z 1024
        int firstHeld;         // the held monsters are those from this index on, up to `bound` - 1 of them
    } cases[] = {
        {"each farther than the last", 1030.0f, 0.25f, 0},
        {"each nearer than the last", 1900.0f, -0.25f, kNotices - static_cast<int>(bound) + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        quiet->Clear();
        // Config 1003 is the camp, whose template has no movement component, so the monsters stay
        // where the notice put them.
        for (int i = 0; i < kNotices; ++i) Sprite(Monster(100000 + i, c.firstX + c.stepX * static_cast<float>(i), 1024, 1003));
        EXPECT_EQ(Objects(), bound);
        EXPECT_TRUE(WorldObjects::Find<world::PlayerTroopData>(kOwnTroop));
        int held = 0;
        for (int i = 0; i < kNotices; ++i) {
            const bool expected = i >= c.firstHeld && i < c.firstHeld + static_cast<int>(bound) - 1;
            const bool found = WorldObjects::Find<world::MonsterData>(100000 + i) != nullptr;
            held += found ? 1 : 0;
            if (found != expected) ADD_FAILURE() << "monster " << i << (found ? " held" : " dropped");
            // Stops at the first wrong monster, because one shifted index would otherwise report
            // hundreds of failures.
            if (found != expected) break;
        }
        EXPECT_EQ(held, static_cast<int>(bound) - 1);
        int lines = 0;
        // Counts the lines that name a drop. The check is an upper limit, so it holds for the row
        // where newcomers displace others as well as for the one where they are dropped.
        for (const auto& e : quiet->Entries()) lines += e.message.find("it is dropped") != std::string::npos ? 1 : 0;
        EXPECT_LE(lines, engine::Debug::kRepeatLines);
        // Also called for ids that were dropped earlier, so the next row starts with the own troop
        // alone.
        for (int i = 0; i < kNotices; ++i) WorldObjects::RemoveNow(100000 + i);
        Step(2);
    }
}

// A stream of notices that each give a line (type info that does not parse, a monster whose config
// id has no row) writes the first few of a kind and then one line saying how many more there were.
TEST_F(MapHandlersTest, AStreamOfRefusedSpriteNoticesIsSummedUp) {
    constexpr int kNotices = 20000;
    // The length is given explicitly, so the string holds exactly these three bytes.
    const std::string junk("\xff\xff\xff", 3);
    const struct {
        const char* kind;
        std::function<msg::map::SpriteNtf(int)> notice;
        const char* line;  // a fragment of the kind's own lines
    } cases[] = {
        {"SpriteNtf.typeInfo", [&](int i) { return Ntf(100000 + i, msg::enums::playerTroop, 1, 1, junk); }, "is no PlayerTroopInfo"},
        {"SpriteNtf.typeInfo", [&](int i) { return Ntf(100000 + i, msg::enums::pickup, 1, 1, junk); }, "is no PickupItemInfo"},
        {"SpriteNtf.typeInfo", [&](int i) { return Ntf(100000 + i, msg::enums::monster, 1, 1, junk); }, "is no MonsterInfo"},
        {"SpriteNtf.typeInfo", [&](int i) { return Ntf(100000 + i, msg::enums::citySprite, 1, 1, junk); }, "is no CityInfo"},
        // Each nearer than the last, so that each is held and made.
        {"Table_Monster.missingRow", [](int i) { return Monster(100000 + i, 1900.0f - 0.04f * static_cast<float>(i), 1024, 0); },
         "Table_Monster has no row 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Four of the cases share one kind, so without this reset the lines of an earlier case
        // would count against the limit of the next.
        engine::Debug::ResetRepeats();
        quiet->Clear();
        // The monsters of the last case run from 1900 down to about 1100 in steps of 0.04. Each is
        // nearer to the own troop than the one before, so a full map still takes it in and its
        // missing row is looked up.
        for (int i = 0; i < kNotices; ++i) Sprite(c.notice(i));
        const auto count = [this](const std::string& fragment) {
            int lines = 0;
            for (const auto& e : quiet->Entries()) lines += e.message.find(fragment) != std::string::npos ? 1 : 0;
            return lines;
        };
        EXPECT_EQ(count(c.line), engine::Debug::kRepeatLines);
        // The summary is written once the repeat time has passed, so the clock is moved beyond it
        // in steps of 0.1 s.
        engine::FrameLoop::Instance().StepSeconds(engine::Debug::kRepeatSeconds + 1.0f, 0.1f);
        // The summary counts what was held back: for a limit of 5 lines it would say 19995 more.
        // Exactly one such line may appear.
        EXPECT_EQ(count(std::string(c.kind) + ": " + std::to_string(kNotices - engine::Debug::kRepeatLines) + " more lines"), 1);
        // Bounds all captured lines together, so a flood of some other kind would be noticed too.
        EXPECT_LE(quiet->Entries().size(), 10u);
        for (int i = 0; i < kNotices; ++i) WorldObjects::RemoveNow(100000 + i);
        Step(2);
    }
}

}  // namespace
