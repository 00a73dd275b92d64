/*
 * Feeds protocol messages to the TroopInstance singleton and checks the state it keeps and the
 * events it raises. The fixture's helpers wrap heroes, troop ids and power figures in messages,
 * `server->Inject` delivers them, and the store's public fields are then read back. Raised events
 * collect in the shared `events` list as the event number in text, so a comparison covers both
 * which events came and their order. That list keeps growing, so a test clears it between the
 * setup and the step it checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/state/GameInstance.h"
#include "app/state/WorldObject.h"
#include "core/GameEventID.h"
#include "features/heroes/TroopInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/runtime/ArrayList.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/MsgCode.h"
#include "protocol/map.pb.h"
#include "protocol/troop.pb.h"
#include "tables/combat/Hero_skill.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "tests/features/heroes/HeroFixture.h"
#include "tests/support/AppFixture.h"

namespace {

using features::heroes::TroopInstance;
using features::heroes::UIHeroInfo;
using msg::structs::HeroInfo;

// Logs the calls the store makes on the player's own troop, in order. The heal and rebirth
// overrides replace the base behaviour altogether, while PropertyChange is logged and then
// forwarded, so the base class still handles the new values.
class RecordingTroop : public app::WorldTroop {
public:
    std::vector<std::string> calls;
    void PlayReturnBloodParticle() override { calls.push_back("heal"); }
    void ReBirth() override { calls.push_back("rebirth"); }
    void PropertyChange(std::int64_t power, std::int32_t count, bool createWidget, std::int64_t damage) override {
        // An entry reads power, count, createWidget, damage. The flag prints as 0 or 1, so "power
        // 1,3,0,0" means power 1, count 3, no widget and no damage.
        calls.push_back("power " + std::to_string(power) + "," + std::to_string(count) + "," +
                        std::to_string(createWidget) + "," + std::to_string(damage));
        WorldTroop::PropertyChange(power, count, createWidget, damage);
    }
};

class TroopStoreTest : public heroestest::HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        store().Init();
        // A second handler would raise the events of a notice twice, and the exact comparisons of
        // `events` below would fail.
        store().Init();  // a second Init adds no second handler
        // An event that is not listed here never shows up in `events`. TroopDetailInfoNtf carries
        // a message, so the troop details test subscribes to it by itself.
        for (std::int32_t id : {core::HUD_NewHero, core::HUD_MainInfoChange, core::TroopDetailInfoNtfNew,
                                core::TroopRefresh, core::HeroLevelUp, core::HeroStarUp, core::HeroWearEquip,
                                core::HeroStripEquip}) {
            Listen(id);
        }
    }
    // Asks for the instance on each call instead of keeping a reference, because a registry reset
    // replaces the store.
    static TroopInstance& store() { return TroopInstance::Instance(); }

    // The order of `ext` matters: the main troop is shown index 1, the first extra troop index 2
    // and the second index 3.
    void Troops(std::int64_t main, std::vector<std::int64_t> ext) {
        msg::troop::TroopListNtf ntf;
        ntf.set_maintroopid(main);
        for (auto id : ext) ntf.add_exttroopids(id);
        server->Inject(msg::MsgCode::Msg_Troop_TroopListNtf, ntf);
    }
    // Sends the whole hero list, which replaces what the store held. Changed() sends a single
    // hero, which is merged into it.
    void Heroes(const std::vector<HeroInfo>& heroes) {
        msg::troop::HeroListNtf ntf;
        for (const auto& h : heroes) *ntf.add_heroes() = h;
        server->Inject(msg::MsgCode::Msg_Troop_HeroListNtf, ntf);
    }
    void Changed(const HeroInfo& h) {
        msg::troop::HeroNtf ntf;
        *ntf.mutable_hero() = h;
        server->Inject(msg::MsgCode::Msg_Troop_HeroNtf, ntf);
    }
    // The maximum is fixed at 500, which the GetSoldierCount check relies on. `remain` is in
    // milliseconds, and the store raises low values to 60000.
    void PowerNotice(std::int32_t injures, std::int32_t count, std::int64_t remain, std::int64_t power = 0) {
        msg::map::MyPowerNtf ntf;
        ntf.set_injures(injures);
        ntf.set_soldiercount(count);
        ntf.set_soldiermax(500);
        ntf.set_remainrecovertime(remain);
        ntf.set_power(power);
        server->Inject(msg::MsgCode::Msg_Map_MyPowerNtf, ntf);
    }
    // The clock moves before Update runs, so that Update counts the step just given.
    static void Tick(float seconds) {
        engine::Time::Advance(seconds);
        store().Update();
    }
    // Walks DicHeroAll in its own order, which is the order of arrival until the store sorts it,
    // not the order of the ids.
    std::vector<std::int32_t> HeroOrder() const {
        std::vector<std::int32_t> ids;
        for (const auto& [id, hero] : store().DicHeroAll) ids.push_back(id);
        return ids;
    }
};

// Hero 1 has troop id 0, meaning no troop. An index without a troop also gives id 0, and it must
// show nobody rather than match the idle heroes.
TEST_F(TroopStoreTest, TroopListSetsTheIdsRecomputesTheShownTroopAndRefreshes) {
    Heroes({Hero(1, 0), Hero(2, 70, true), Hero(3, 70), Hero(4, 80, true), Hero(5, 90)});
    EXPECT_TRUE(events.empty());  // the first list raises nothing
    Troops(70, {80, 90});
    EXPECT_EQ(store().ShowTroopIndex(), 1);
    EXPECT_EQ(store().ShowTroopID, 70);
    ASSERT_TRUE(store().ShowMainHero);
    EXPECT_EQ(store().ShowMainHero->cfgid(), 2);
    ASSERT_EQ(store().ShowListSubHero.size(), 1u);
    EXPECT_EQ(store().ShowListSubHero[0]->cfgid(), 3);
    EXPECT_EQ(events, (std::vector<std::string>{"31113"}));

    struct Case {
        std::int32_t index;
        std::int64_t troop;
        std::int32_t chief;  // 0 for none
        std::size_t others;
    };
    // Index 2 gives troop 80, whose only hero is chief 4. Index 3 gives troop 90, where hero 5 is
    // no chief, so the main hero is null and one other is listed. Indexes 4, 0 and -7 lie outside
    // the three troops and give troop 0.
    for (const Case& c : {Case{2, 80, 4, 0}, Case{3, 90, 0, 1}, Case{4, 0, 0, 0}, Case{0, 0, 0, 0}, Case{-7, 0, 0, 0}}) {
        store().SetShowTroopIndex(c.index);
        SCOPED_TRACE(c.index);
        EXPECT_EQ(store().ShowTroopID, c.troop);
        EXPECT_EQ(store().ShowMainHero ? store().ShowMainHero->cfgid() : 0, c.chief);
        EXPECT_EQ(store().ShowListSubHero.size(), c.others);
    }

    // A list without troops clears the earlier ids, so even index 1 now leads to troop 0 and no
    // hero.
    Troops(0, {});
    store().SetShowTroopIndex(1);
    EXPECT_EQ(store().ShowTroopID, 0);
    EXPECT_FALSE(store().ShowMainHero);
}

TEST_F(TroopStoreTest, HeroListReplacesTheHeroesKeepsTheirOrderAndAnnouncesOnlyGrowth) {
    Heroes({Hero(5, 0), Hero(3, 70, true), Hero(9, 70), Hero(4, 80, true)});
    EXPECT_EQ(HeroOrder(), (std::vector<std::int32_t>{5, 3, 9, 4}));
    // Heroes 3 and 4 are both chiefs, and 3, the earlier one in the list, becomes MainHero. Hero 9
    // is the only one that has a troop without being its chief.
    ASSERT_TRUE(store().MainHero);
    EXPECT_EQ(store().MainHero->cfgid(), 3);
    EXPECT_EQ(store().viceHeros.size(), 1u);
    EXPECT_TRUE(store().viceHeros.count(9));

    Heroes({Hero(5, 0), Hero(3, 70, true), Hero(9, 70), Hero(4, 80, true), Hero(6, 0)});
    // Going from four heroes to five raises one event.
    EXPECT_EQ(events, (std::vector<std::string>{"31055"}));
    events.clear();
    // Growth is judged by the count and not by the ids: five to two and two to two both stay
    // silent, although heroes 7 and 8 are new. Neither has a troop, so MainHero and viceHeros must
    // be emptied along with the old list.
    Heroes({Hero(7, 0), Hero(8, 0)});
    Heroes({Hero(7, 0), Hero(8, 0)});
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(store().MainHero);
    EXPECT_TRUE(store().viceHeros.empty());
}

// The notice is compared with the record the store already holds, so the hero has to arrive
// through a list first. Slot 22 keeps uid 1002 and therefore raises nothing.
TEST_F(TroopStoreTest, HeroNoticeComparesSlotsThenLevelThenStarAndRefreshesLast) {
    HeroInfo h = Hero(1, 70, true);
    Equip(h, 1001, 21, 100);
    Equip(h, 1002, 22, 100);
    Heroes({h});

    HeroInfo next = Hero(1, 70, true);
    Equip(next, 1002, 22, 100);
    Equip(next, 1003, 23, 100);
    next.set_level(2);
    next.set_starlevel(1);
    Changed(next);
    // slot 21 emptied, slot 23 filled, level, star, refresh
    EXPECT_EQ(events, (std::vector<std::string>{"31119", "31118", "31114", "31115", "31113"}));
    EXPECT_EQ(store().DicHeroAll.at(1)->level(), 2);

    events.clear();
    HeroInfo swapped = next;
    // `next` holds slots 22 and 23 only, so index 0 is slot 22. A changed uid in a filled slot
    // counts as wearing, with no strip event before it. Level and star stay silent because the
    // previous notice has already been stored.
    swapped.mutable_equips(0)->set_uid(2002);  // another item in slot 22
    Changed(swapped);
    EXPECT_EQ(events, (std::vector<std::string>{"31118", "31113"}));

    events.clear();
    HeroInfo stronger = swapped;
    // Power is not among the compared values, so only the closing refresh is raised.
    stronger.set_power(999);
    Changed(stronger);
    EXPECT_EQ(events, (std::vector<std::string>{"31113"}));
}

TEST_F(TroopStoreTest, HeroNoticeAddsUnknownHeroesAtTheEndAndKeepsViceHerosAndHeldReferencesCurrent) {
    Heroes({Hero(1, 70, true), Hero(2, 70), Hero(3, 70)});
    Troops(70, {});
    ASSERT_EQ(store().ShowListSubHero.size(), 2u);
    events.clear();

    Changed(Hero(9, 0));
    EXPECT_EQ(HeroOrder(), (std::vector<std::int32_t>{1, 2, 3, 9}));
    EXPECT_EQ(events, (std::vector<std::string>{"31113"}));  // no level, star or new-hero event

    Changed(Hero(2, 70, true));  // a vice hero becomes a chief
    Changed(Hero(3, 0));         // a vice hero leaves its troop
    // Hero 2 drops out by becoming chief and hero 3 by losing its troop, so the set has to be
    // updated on both kinds of change.
    EXPECT_TRUE(store().viceHeros.empty());
    Changed(Hero(9, 70));  // a new vice hero
    EXPECT_TRUE(store().viceHeros.count(9));

    HeroInfo chief = Hero(1, 70, true);
    chief.set_level(30);
    Changed(chief);
    // Both references were set before this notice. They must show level 30, or screens reading
    // them would go on with an outdated record.
    EXPECT_EQ(store().MainHero->level(), 30);
    EXPECT_EQ(store().ShowMainHero->level(), 30);
    // Membership of the shown troop follows the next setting of the index, not the notice.
    EXPECT_EQ(store().ShowListSubHero.size(), 2u);
    // Entry 0 is hero 2, still listed although it is a chief by now. Its content is current even
    // though its membership is not.
    EXPECT_TRUE(store().ShowListSubHero[0]->ischief());
}

TEST_F(TroopStoreTest, NoticesOfAnotherTypeOrWithoutAHeroChangeNothing) {
    Heroes({Hero(1, 70, true)});
    events.clear();
    msg::troop::TroopListNtf wrong;
    // If a handler took this message for its own, the id 5 could show up in MainTroopID, which is
    // checked below.
    wrong.set_maintroopid(5);
    for (std::int32_t code : {msg::MsgCode::Msg_Troop_HeroListNtf, msg::MsgCode::Msg_Troop_HeroNtf,
                              msg::MsgCode::Msg_Map_MyPowerNtf, msg::MsgCode::Msg_Troop_TroopDetailInfoNtf}) {
        server->Inject(code, wrong);
    }
    // Reading an unset message field in protobuf gives a default object, so without a presence
    // check a hero with id 0 would join the list.
    server->Inject(msg::MsgCode::Msg_Troop_HeroNtf, msg::troop::HeroNtf());
    EXPECT_EQ(HeroOrder(), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(store().MainTroopID, 0);
    EXPECT_TRUE(events.empty());
}

// The store compares a notice with the previous one: injuries that fall give a tip, a soldier
// count that rises gives event 31056. The recovery time is stored as sent, but never below 60000.
TEST_F(TroopStoreTest, PowerNoticeTipsHealsSetsTheCountdownFloorAndAnnouncesMoreSoldiers) {
    AddText(TroopInstance::kRecoverTipKey, "{0} soldiers recovered");
    PowerNotice(10, 100, 0);
    EXPECT_EQ(store().SoldierRecoverTime, 60000);
    EXPECT_EQ(events, (std::vector<std::string>{"31056"}));
    events.clear();

    // Injuries fall from 10 to 4, so the tip says 6. The single entry also proves that the first
    // notice, with nothing before it to recover from, gave none.
    PowerNotice(4, 100, 59999);
    EXPECT_EQ(tipRoot->shown, (std::vector<std::string>{"tip:6 soldiers recovered"}));
    EXPECT_EQ(store().SoldierInjuresCount, 4);
    EXPECT_EQ(store().Basic_Injures, 4);
    EXPECT_TRUE(events.empty());  // the count did not rise
    // The count goes from 100 to 101 here and stays there in the next notice, hence one event for
    // the two. Injuries go 4, 4, 9, so no tip follows.
    PowerNotice(4, 101, 60001);
    PowerNotice(9, 101, 60000);
    EXPECT_EQ(tipRoot->shown.size(), 1u);  // unchanged or rising injuries show no tip
    EXPECT_EQ(events, (std::vector<std::string>{"31056"}));
    EXPECT_EQ(store().SoldierRecoverTime, 60000);
    EXPECT_EQ(store().GetSoldierCount(), (std::pair<std::int32_t, std::int32_t>{101, 500}));

    // An injured count far below the last one is told as its true difference.
    PowerNotice(INT32_MIN, 101, 0);
    // The last count was 9, so the difference is 9 + 2147483648 = 2147483657. That does not fit in
    // 32 bits, so the subtraction has to be done in 64.
    EXPECT_EQ(tipRoot->shown.back(), "tip:" + std::to_string(9LL - INT32_MIN) + " soldiers recovered");
}

TEST_F(TroopStoreTest, PowerNoticeRevivesAndUpdatesTheOwnTroopUnlessItIsInTheArena) {
    auto own = std::make_shared<RecordingTroop>();
    own->troopCount = 3;
    app::GameInstance::Instance().SetOwnPlayerTroopData(own);

    PowerNotice(0, 10, 0, 0);  // power 0 on a dead troop: no revival
    // The count passed on is the troop's own 3, not the 10 soldiers of the notice.
    EXPECT_EQ(own->calls, (std::vector<std::string>{"power 0,3,0,0"}));
    own->calls.clear();
    PowerNotice(0, 10, 0, 1);
    // Healing and rebirth come before the new power is applied, and they need a power above 0.
    EXPECT_EQ(own->calls, (std::vector<std::string>{"heal", "rebirth", "power 1,3,0,0"}));
    EXPECT_EQ(store().Power, 0);  // the power before the notice
    own->calls.clear();

    own->IsArena = true;
    // In the arena the troop is left alone and keeps power 1, but the store still takes over the
    // soldier count and the recovery time. Its Power moves on to 1, one notice behind the 50 just
    // sent.
    PowerNotice(0, 20, 70000, 50);
    EXPECT_TRUE(own->calls.empty());
    EXPECT_EQ(own->nowPower, 1);
    EXPECT_EQ(store().Power, 1);
    EXPECT_EQ(store().SoldierNowCount, 20);
    EXPECT_EQ(store().SoldierRecoverTime, 70000);
}

TEST_F(TroopStoreTest, CountdownLowersTheRecoveryTimeOncePerAccumulatedSecond) {
    // The value lies above the 60000 floor, so it is stored unchanged and the steps can be read
    // off directly.
    PowerNotice(0, 0, 61500);
    // Three ticks add up to 0.9 s, which is not yet a full second.
    for (int i = 0; i < 3; ++i) Tick(0.3f);
    EXPECT_EQ(store().SoldierRecoverTime, 61500);
    Tick(0.3f);  // 1.2 s: one step, the excess dropped
    EXPECT_EQ(store().SoldierRecoverTime, 60500);
    EXPECT_EQ(store().time0, 0.0f);

    // Set directly, because a notice would raise it to 60000. Twelve ticks make three groups of
    // four, each enough for one step. The first takes 500 to -500, and the other two change
    // nothing because the time is no longer above 0.
    store().SoldierRecoverTime = 500;
    for (int i = 0; i < 12; ++i) Tick(0.3f);
    EXPECT_EQ(store().SoldierRecoverTime, -500);  // stops once at or below 0
}

// Records are replaced by each details message, so a selection made earlier has to be moved to the
// new record of the same soldier kind.
TEST_F(TroopStoreTest, TroopDetailsOrderTheStacksGroupThemByTypeAndRepointTheSelection) {
    AddSoldier(101, 1, 3);
    AddSoldier(102, 2, 1);
    AddSoldier(103, 1, 5);
    msg::troop::TroopDetailInfoNtf first;
    *first.add_soldiers() = Stack(101, 0);
    server->Inject(msg::MsgCode::Msg_Troop_TroopDetailInfoNtf, first);
    store().curSelectSoldierInfo = store().DicTroopSoldier.at(101);

    std::shared_ptr<msg::troop::TroopDetailInfoNtf> received;
    core::EventManager::Instance().Subscribe(
        core::TroopDetailInfoNtf,
        core::MyEventAction<std::shared_ptr<msg::troop::TroopDetailInfoNtf>>::FromClosure(
            [&](const std::shared_ptr<msg::troop::TroopDetailInfoNtf>& m) {
                received = m;
                events.push_back("31110");
            },
            this));
    // Drops what the first message raised, leaving only the events of the second.
    events.clear();

    msg::troop::TroopDetailInfoNtf ntf;
    *ntf.add_soldiers() = Stack(101, 0);
    *ntf.add_soldiers() = Stack(102, 2);
    *ntf.add_soldiers() = Stack(103, 0);
    *ntf.add_soldiers() = Stack(999, 0);  // no config row
    ntf.set_nowtroops(40);
    ntf.set_maxtroops(90);
    ntf.set_power(1234);
    ntf.set_heropower(200);
    (*ntf.mutable_soldierpower())[1] = 77;
    server->Inject(msg::MsgCode::Msg_Troop_TroopDetailInfoNtf, ntf);

    std::vector<std::int32_t> order;
    for (const auto& [id, s] : store().DicTroopSoldier) order.push_back(id);
    // Stacks with a higher upgrade count come first, so 102 with 2 leads. The rest tie at 0 and
    // follow the last AddSoldier value downwards: 103 with 5, then 101 with 3. Kind 999 has no
    // config row and goes last.
    EXPECT_EQ(order, (std::vector<std::int32_t>{102, 103, 101, 999}));
    // Kind 999 has no type to be grouped under, so only types 1 and 2 appear.
    ASSERT_EQ(store().DicTypeInfos.size(), 2u);
    EXPECT_EQ(store().DicTypeInfos.at(1).size(), 2u);
    EXPECT_EQ(store().DicTypeInfos.at(1)[0]->soldiercfgid(), 101);  // notice order
    // Compares the pointers, so an equal copy or the old record would not pass.
    EXPECT_EQ(store().curSelectSoldierInfo, store().DicTroopSoldier.at(101));
    EXPECT_EQ(store().ShowTroopSoldierNow, 40);
    EXPECT_EQ(store().ShowTroopSoldierMax, 90);
    EXPECT_EQ(store().troopTotalPower, 1234);
    EXPECT_EQ(store().troopHeroPower, 200);
    EXPECT_EQ(store().soldierPower, (std::map<std::int32_t, std::int64_t>{{1, 77}}));
    EXPECT_EQ(events, (std::vector<std::string>{"31110", "31111"}));
    ASSERT_TRUE(received);
    EXPECT_EQ(received->nowtroops(), 40);
}

// Kind 101 comes twice, with upgrade counts 0 and 5. The later record wins, but the kind keeps the
// place of its first mention within its type group.
TEST_F(TroopStoreTest, AKindNamedTwiceInTroopDetailsIsOneStackWithTheLaterRecord) {
    AddSoldier(101, 1, 3);
    AddSoldier(102, 1, 1);
    msg::troop::TroopDetailInfoNtf first;
    *first.add_soldiers() = Stack(101, 0);
    server->Inject(msg::MsgCode::Msg_Troop_TroopDetailInfoNtf, first);
    store().curSelectSoldierInfo = store().DicTroopSoldier.at(101);

    msg::troop::TroopDetailInfoNtf ntf;
    *ntf.add_soldiers() = Stack(102, 1);
    *ntf.add_soldiers() = Stack(101, 0);
    *ntf.add_soldiers() = Stack(101, 5);
    server->Inject(msg::MsgCode::Msg_Troop_TroopDetailInfoNtf, ntf);

    std::vector<std::int32_t> order;
    for (const auto& [id, s] : store().DicTroopSoldier) order.push_back(id);
    // With the later record 101 has 5 against 1 for 102 and leads. Sorted by the earlier record's
    // 0 it would come second.
    EXPECT_EQ(order, (std::vector<std::int32_t>{101, 102})) << "sorted by the later record's upgrade count";
    const auto stored = store().DicTroopSoldier.at(101);
    EXPECT_EQ(stored->upgradecount(), 5);
    EXPECT_EQ(store().curSelectSoldierInfo, stored);
    ASSERT_EQ(store().DicTypeInfos.at(1).size(), 2u);
    EXPECT_EQ(store().DicTypeInfos.at(1)[0]->soldiercfgid(), 102);
    EXPECT_EQ(store().DicTypeInfos.at(1)[1], stored) << "in the first place of the kind";
}

// Level 9 would count as a change if both snapshots were of one hero. The ids 1 and 2 differ, and
// comparing two heroes would show a level-up that never took place.
TEST_F(TroopStoreTest, SnapshotsOfTwoDifferentHeroesOpenNoPopup) {
    UseLevelUpScreen();
    HeroInfo first = Hero(1, 0);
    Heroes({first});
    store().HeroAllChoose = 1;
    store().SaveHeroInfoBefore();

    store().HeroAllChoose = 2;  // not held: "before" still shows hero 1
    {
        engine::LogCapture log;
        store().SaveHeroInfoBefore();
    }
    HeroInfo other = Hero(2, 0);
    other.set_level(9);
    store().SaveHeroInfoAfter(other);
    Step();
    EXPECT_EQ(LevelUpShows(), 0);
    EXPECT_EQ(store().HeroInfoAfter->CfgId, 2) << "the snapshot is still taken";
}

TEST_F(TroopStoreTest, SnapshotsOpenTheLevelUpPopupOnlyWhenLevelSkillOrTheFourPropertiesChange) {
    UseLevelUpScreen();
    // Both rows belong to hero 1. Row 501 is for stage 0 and row 502 for stage 1, so the stage
    // case below changes the skill id.
    AddSkill(501, 1, 0, 0, 10);
    AddSkill(502, 1, 0, 1, 10);
    HeroInfo h = Hero(1, 0);
    (*h.mutable_props())[2003] = 10.0f;
    (*h.mutable_props())[2007] = 1.0f;
    Heroes({h});
    store().HeroAllChoose = 1;
    store().SaveHeroInfoBefore();
    EXPECT_EQ(store().HeroInfoBefore->HeroSkillCfgId, 501);

    HeroInfo gainedExp = h;
    gainedExp.set_exp(50);
    (*gainedExp.mutable_props())[2007] = 2.0f;  // not one of the four
    store().SaveHeroInfoAfter(gainedExp);
    Step();
    EXPECT_EQ(LevelUpShows(), 0);

    struct Case {
        const char* what;
        void (*change)(HeroInfo&);
    };
    // Each case changes a fresh copy of `h` and is measured against the same "before" snapshot, so
    // one case cannot hide or cause the next. LevelUpShows is a running count, hence the
    // comparison with its earlier value.
    for (const Case& c : {Case{"level", [](HeroInfo& x) { x.set_level(2); }},
                          Case{"stage", [](HeroInfo& x) { x.set_starstage(1); }},
                          Case{"property", [](HeroInfo& x) { (*x.mutable_props())[2006] = 1.0f; }}}) {
        SCOPED_TRACE(c.what);
        HeroInfo changed = h;
        c.change(changed);
        const int before = LevelUpShows();
        store().SaveHeroInfoAfter(changed);
        Step();
        EXPECT_EQ(LevelUpShows(), before + 1);
    }
    // The pop-up gets the store's own two records, "before" first.
    ASSERT_EQ(LevelUpData().size(), 2u);
    EXPECT_EQ(LevelUpData()[0], store().HeroInfoBefore);
    EXPECT_EQ(LevelUpData()[1], store().HeroInfoAfter);
    // The property case ran last, so its value is the one left in the "after" record.
    EXPECT_EQ(store().HeroInfoAfter->Four.at(2006), 1.0f);
}

TEST_F(TroopStoreTest, SnapshotRecordsOwnTheirPropertiesAndStartEmpty) {
    UIHeroInfo fresh;
    EXPECT_EQ(fresh.Four.size(), 0u);
    EXPECT_EQ(fresh.CfgId + fresh.Level + fresh.HeroSkillCfgId, 0);

    HeroInfo h = Hero(1, 0);
    (*h.mutable_props())[2004] = 3.0f;
    Heroes({h});
    store().HeroAllChoose = 1;
    store().SaveHeroInfoBefore();
    h.mutable_props()->clear();
    EXPECT_EQ(store().HeroInfoBefore->Four.at(2004), 3.0f);

    store().HeroAllChoose = 42;  // not held: the snapshot stays as it was
    store().SaveHeroInfoBefore();
    EXPECT_EQ(store().HeroInfoBefore->CfgId, 1);
}

// The second AddHero value is the quality. Chief 4 leads despite quality 1, idle heroes 3 and 1
// follow with 4 and 3, and heroes 2 and 5, who serve in troops, come last despite quality 5. Those
// two tie and keep their list order.
TEST_F(TroopStoreTest, SortPutsChiefsFirstThenIdleHeroesThenQuality) {
    AddHero(1, 3);
    AddHero(2, 5);
    AddHero(3, 4);
    AddHero(4, 1);
    AddHero(5, 5);
    Heroes({Hero(1, 0), Hero(2, 70), Hero(3, 0), Hero(4, 80, true), Hero(5, 80)});
    store().DicHeroAll_Sort();
    EXPECT_EQ(HeroOrder(), (std::vector<std::int32_t>{4, 3, 1, 2, 5}));
    EXPECT_EQ(store().MainHero->cfgid(), 4);
    // Vice heroes of different troops, 70 and 80, share this list, in sorted order.
    EXPECT_EQ(store().ListViceHero, (std::vector<std::int64_t>{2, 5}));
}

// The level-up event is raised in the middle of handling a notice, and this listener resets the
// registry at that point. The running handler must keep the old store alive until it returns, or
// its remaining steps would touch freed memory. What it still writes must not reach the new store,
// which stays empty.
TEST_F(TroopStoreTest, ResetDuringAnEventLeavesTheRunningHandlerOnTheOldStore) {
    HeroInfo h = Hero(1, 70, true);
    Heroes({h});
    int token = 0;  // the fixture's own token already listens to this event
    core::EventManager::Instance().Subscribe(
        core::HeroLevelUp, core::MyEventAction<>::FromClosure([] { platform::StateRegistry::ResetAll(); }, &token));
    h.set_level(5);
    Changed(h);  // the handler goes on after the reset: vice heroes, references, TroopRefresh
    EXPECT_TRUE(TroopInstance::Instance().DicHeroAll.empty());
}

TEST_F(TroopStoreTest, HooksReachTheStore) {
    // The hooks are installed before any data exists, so they have to look up the name and the
    // troop id when called.
    TroopInstance::InstallHooks();
    AddHero(7, 3, "hero_seven");
    AddText("hero_seven", "Seven");
    EXPECT_EQ(app::GameInstance::Instance().hooks().heroName(7), "Seven");
    Troops(70, {});
    EXPECT_EQ(app::GameInstance::Instance().hooks().mainTroopId(), 70);
}

}  // namespace
