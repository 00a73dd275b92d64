/*
 * Feeds server messages into the kingdom store and checks what comes out: stored fields, published
 * events, requests sent back and tips shown. The fixture sets the player's id, starts the store
 * and then listens to its events, so a test body only injects a message and reads the singleton.
 * The recorded events, tips and sent requests pile up during a test, which is why many tests clear
 * them after their preparing messages or compare running totals. Two derived fixtures add table
 * rows with sprites, or registered screens, for the look-ups and for the messages that open a
 * screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/state/GameInstance.h"
#include "app/state/WorldObject.h"
#include "app/tables/TableManager.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/kingdom/KingdomInstance.h"
#include "platform/engine/EngineObject.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/MsgCode.h"
#include "protocol/kingdom.pb.h"
#include "tables/city/Kingdom.pb.h"
#include "tables/city/Kingdom_flag.pb.h"
#include "tests/support/AppFixture.h"

namespace {

using features::KingdomInstance;
using msg::MsgCode;
namespace kd = msg::kingdom;

// SetUp makes this the current player's id. It lies apart from the small ids given to other
// members and leaders, and kPlayer + 1 stands for somebody else.
constexpr std::int64_t kPlayer = 100;

// Counts redraws in place of performing them: the override does not call the base, so a test can
// tell how often the store refreshed the troop without any view behind it.
class CountingTroop : public app::WorldTroop {
public:
    int refreshes = 0;
    void ShowRefresh() override { ++refreshes; }
};

// An empty name is replaced by "p" and the id, so Member(7, 1) is called "p7". A member with a
// truly empty name therefore has to be built by hand.
kd::KingdomMemberInfo Member(std::int64_t id, std::int32_t level, const std::string& name = "") {
    kd::KingdomMemberInfo m;
    m.set_id(id);
    m.set_level(level);
    m.set_name(name.empty() ? "p" + std::to_string(id) : name);
    return m;
}

// The power is derived from the leader, 30 giving 300, so a test can check that the record found
// under a leader's key is really that leader's.
kd::LegionSimpleInfo Legion(std::int64_t leader) {
    kd::LegionSimpleInfo l;
    *l.mutable_leader() = Member(leader, 1);
    l.set_power(leader * 10);
    return l;
}

// Shared base of the store tests. Its helpers wrap the two messages most tests start from, the
// kingdom record and the shown legion, and turn the store's containers into plain id lists that
// compare in order.
class KingdomStoreTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        app::GameInstance::Instance().mPID = kPlayer;
        AddText("unused", "");  // names are looked up in the texts
        // The event lists in the tests would show each event twice if the second call below
        // registered the handlers again.
        store().Init();
        store().Init();  // a second Init adds no second handler
        // Only these ids are recorded, so an empty event list in a test means that none of these
        // eight was published. It says nothing about other events.
        for (std::int32_t id : {core::PlayerInfluenceChange, core::PlayerKingdomInfo, core::KingdomJoin,
                                core::KingdomChange, core::LegionListRefresh, core::LegionTroopRefresh,
                                core::LegionPointRefresh, core::LegionDismissed}) {
            Listen(id);
        }
    }

    // Looks the instance up on each call instead of keeping a reference, because the reset test
    // goes on to read the store that exists after the old one is gone.
    static KingdomInstance& store() { return KingdomInstance::Instance(); }

    // Registers one object in two places, as the own troop and among the world objects under id 1,
    // so a redraw is counted on the same object whichever way it is reached. Tests that skip this
    // call run without an own troop.
    std::shared_ptr<CountingTroop> OwnTroop(std::int64_t legionLeader = 0) {
        auto troop = std::make_shared<CountingTroop>();
        troop->LegionLeaderId = legionLeader;
        auto& game = app::GameInstance::Instance();
        game.SetOwnPlayerTroopData(troop);
        troop->id = 1;
        troop->type = msg::enums::playerTroop;
        game.allWorldObjDics[troop->id] = troop;
        return troop;
    }

    // The record is created even for an empty member list. KingdomInfo({}) thus means a kingdom
    // without members, while a bare KingdomInfoAck means no kingdom at all, and the store treats
    // the two differently.
    void KingdomInfo(const std::vector<kd::KingdomMemberInfo>& members, std::int32_t id = 7) {
        kd::KingdomInfoAck ack;
        ack.mutable_kingdominfo()->set_id(id);
        for (const auto& m : members) *ack.mutable_kingdominfo()->add_members() = m;
        server->Inject(MsgCode::Msg_Kingdom_KingdomInfoAck, ack);
    }

    // Always sends a summary and a cost of 30, which later checks rely on. The leader is not added
    // to the members by itself; a test that wants it there has to list it.
    void ShowLegion(std::int64_t leader, const std::vector<kd::KingdomMemberInfo>& members) {
        kd::LegionAck ack;
        *ack.mutable_info()->mutable_simpleinfo() = Legion(leader);
        for (const auto& m : members) *ack.mutable_info()->add_members() = m;
        ack.mutable_info()->set_addpointneedcost(30);
        server->Inject(MsgCode::Msg_Kingdom_LegionAck, ack);
    }

    // Counts what was sent since the start of the test. The general message type is enough because
    // only the number matters here, not the content.
    std::size_t Sent(std::int32_t code) const { return server->SentOf<google::protobuf::Message>(code).size(); }

    // Returns the keys in iteration order, so it checks the order in which the store arranged the
    // legions as well as which ones it holds.
    std::vector<std::int64_t> LegionOrder() const {
        std::vector<std::int64_t> out;
        for (const auto& [leader, legion] : store().DicLegion) out.push_back(leader);
        return out;
    }

    static std::vector<std::int64_t> Ids(const std::vector<KingdomInstance::MemberPtr>& members) {
        std::vector<std::int64_t> out;
        for (const auto& m : members) out.push_back(m->id());
        return out;
    }
};

// --- the kingdom and its members ---

TEST_F(KingdomStoreTest, MembersAreGroupedInPairsPerLevelHighestLevelFirst) {
    // Level 5 has the members 1, 3, 4 and 5 in message order. Filled two at a time they give group
    // 1 with 1 and 3, and group 2 with 4 and 5.
    KingdomInfo({Member(1, 5), Member(2, 3), Member(3, 5), Member(4, 5), Member(5, 5), Member(6, 9)});
    ASSERT_TRUE(store().PlayerKingdomInfo);
    EXPECT_EQ(store().PlayerKingdomInfo->id(), 7);
    const auto& dic = store().DicKingdomMemberInfoForShow;
    std::vector<std::int32_t> levels;
    for (const auto& [level, groups] : dic) levels.push_back(level);
    EXPECT_EQ(levels, (std::vector<std::int32_t>{9, 5, 3}));

    // Group numbers start at 1 within each level, so the lone member of level 3 is also found in a
    // group 1.
    const auto& five = dic.find(5)->second;
    std::vector<std::int32_t> numbers;
    for (const auto& [n, members] : five) numbers.push_back(n);
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(Ids(five.find(1)->second), (std::vector<std::int64_t>{1, 3}));
    EXPECT_EQ(Ids(five.find(2)->second), (std::vector<std::int64_t>{4, 5}));
    EXPECT_EQ(Ids(dic.find(3)->second.find(1)->second), (std::vector<std::int64_t>{2}));
    // The rows hold the kingdom record's own members.
    EXPECT_EQ(five.find(1)->second[0].get(), &store().PlayerKingdomInfo->members(0));
    EXPECT_EQ(events, (std::vector<std::string>{"31087"}));
}

TEST_F(KingdomStoreTest, AKingdomWithoutMembersStillAnnouncesAndOneWithoutRecordClearsSilently) {
    // Fills the rows first, so that finding them empty afterwards proves the next message cleared
    // them.
    KingdomInfo({Member(1, 2)});
    KingdomInfo({});
    EXPECT_TRUE(store().DicKingdomMemberInfoForShow.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"31087", "31087"}));

    KingdomInfo({Member(1, 2)});
    events.clear();
    // This answer carries no kingdom record. The store drops both the record and the rows but
    // publishes nothing, unlike the memberless kingdom above, which is announced.
    server->Inject(MsgCode::Msg_Kingdom_KingdomInfoAck, kd::KingdomInfoAck());
    EXPECT_FALSE(store().PlayerKingdomInfo);
    EXPECT_TRUE(store().DicKingdomMemberInfoForShow.empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(KingdomStoreTest, MyKingdomNoticeRedrawsTroopsOnlyOnAChangeAndAsksForTheKingdomUnlessNone) {
    auto troop = OwnTroop();
    struct Case {
        std::int64_t kingdom;
        int refreshes;  // in total
        std::size_t requests;  // in total
    };
    // The first 3 is a change: one redraw, one request. The second 3 asks again without a redraw.
    // The first 0 is a change, so it redraws, but there is no kingdom to ask for; the second 0
    // does neither. The numbers are running totals, hence 1, 1, 2, 2 redraws and 1, 2, 2, 2
    // requests.
    const Case cases[] = {{3, 1, 1}, {3, 1, 2}, {0, 2, 2}, {0, 2, 2}};
    int n = 0;
    for (const auto& c : cases) {
        kd::MyKingdomNtf ntf;
        ntf.set_kingdomid(c.kingdom);
        server->Inject(MsgCode::Msg_Kingdom_MyKingdomNtf, ntf);
        ++n;
        EXPECT_EQ(store().PlayerKingdomId, c.kingdom) << n;
        EXPECT_EQ(troop->refreshes, c.refreshes) << n;
        EXPECT_EQ(Sent(MsgCode::Msg_Kingdom_KingdomInfoReq), c.requests) << n;
    }
    // One event per notice, even for the two that repeat the kingdom already stored.
    EXPECT_EQ(events, (std::vector<std::string>(4, "31090")));
}

TEST_F(KingdomStoreTest, JoiningStoresTheKingdomOnTheTroopAnnouncesAndAsksForMembers) {
    auto troop = OwnTroop();
    kd::KingdomJoinAck ack;
    ack.mutable_kingdominfo()->set_id(12);
    *ack.mutable_kingdominfo()->add_members() = Member(kPlayer, 1);
    server->Inject(MsgCode::Msg_Kingdom_KingdomJoinAck, ack);
    EXPECT_EQ(store().PlayerKingdomId, 12);
    ASSERT_TRUE(store().PlayerKingdomInfo);
    EXPECT_EQ(store().PlayerKingdomInfo->members_size(), 1);
    // The kingdom must reach the troop object too, not just the store, and one redraw follows so
    // that the troop shows it.
    EXPECT_EQ(troop->kingdom_id, 12);
    EXPECT_EQ(troop->refreshes, 1);
    // The order counts: subscribers hear of the join before the general change of kingdom.
    EXPECT_EQ(events, (std::vector<std::string>{"31089", "31090"}));
    // The join answer already brings a member, yet the rows are not built from it; the store asks
    // for the full kingdom and waits for that answer.
    EXPECT_EQ(Sent(MsgCode::Msg_Kingdom_KingdomInfoReq), 1u);
    EXPECT_TRUE(store().DicKingdomMemberInfoForShow.empty());  // built from the answer

    // An answer without the kingdom changes nothing.
    events.clear();
    server->Inject(MsgCode::Msg_Kingdom_KingdomJoinAck, kd::KingdomJoinAck());
    EXPECT_EQ(store().PlayerKingdomId, 12);
    EXPECT_TRUE(store().PlayerKingdomInfo);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Sent(MsgCode::Msg_Kingdom_KingdomInfoReq), 1u);
}

// No OwnTroop call here. The step that writes to the troop has to be skipped when there is none,
// without holding back the stored id or the two events.
TEST_F(KingdomStoreTest, JoiningWithoutAnOwnTroopStillJoins) {
    kd::KingdomJoinAck ack;
    ack.mutable_kingdominfo()->set_id(4);
    server->Inject(MsgCode::Msg_Kingdom_KingdomJoinAck, ack);
    EXPECT_EQ(store().PlayerKingdomId, 4);
    EXPECT_EQ(events, (std::vector<std::string>{"31089", "31090"}));
}

TEST_F(KingdomStoreTest, EnemiesAndRelationsAreReplacedInMessageOrderAndADoubledKingdomKeepsTheOld) {
    kd::KingdomPvpNtf pvp;
    // The enemy list is a plain copy of the message, so the repeated 4 stays in it twice.
    for (std::int32_t id : {4, 2, 4}) pvp.add_enemykingdoms(id);
    server->Inject(MsgCode::Msg_Kingdom_KingdomPvpNtf, pvp);
    EXPECT_EQ(store().ListKingdomEnemy, (std::vector<std::int32_t>{4, 2, 4}));

    kd::KingdomWarUIAck war;
    for (std::int32_t id : {9, 2, 5}) {
        auto* r = war.add_relations();
        r->set_kingdom(id);
        // Marks just the middle relation as war, so the look-up of 2 below shows that each record
        // stayed with its own key.
        r->set_war(id == 2);
    }
    server->Inject(MsgCode::Msg_Kingdom_KingdomWarUIAck, war);
    std::vector<std::int32_t> order;
    for (const auto& [id, r] : store().DicKingdomRelationInfo) order.push_back(id);
    EXPECT_EQ(order, (std::vector<std::int32_t>{9, 2, 5}));
    EXPECT_TRUE(store().DicKingdomRelationInfo.find(2)->second->war());

    // A kingdom named twice makes the store refuse the whole message. The size stays 3, not 1, so
    // the new relations are not put in place piece by piece; compare the legion list, which does
    // keep a part.
    kd::KingdomWarUIAck doubled;
    doubled.add_relations()->set_kingdom(1);
    doubled.add_relations()->set_kingdom(1);
    server->Inject(MsgCode::Msg_Kingdom_KingdomWarUIAck, doubled);
    EXPECT_EQ(store().DicKingdomRelationInfo.size(), 3u);
    EXPECT_TRUE(events.empty());
}

TEST_F(KingdomStoreTest, OnlyThePlayersOwnInfluenceIsKeptButEveryChangeIsAnnounced) {
    kd::InfluenceChangeNtf ntf;
    ntf.set_pid(kPlayer);
    ntf.set_influence(500);
    server->Inject(MsgCode::Msg_Kingdom_InfluenceChangeNtf, ntf);
    // Another player's influence leaves the stored 500 alone, although the event goes out a second
    // time.
    ntf.set_pid(kPlayer + 1);
    ntf.set_influence(9);
    server->Inject(MsgCode::Msg_Kingdom_InfluenceChangeNtf, ntf);
    EXPECT_EQ(store().PlayerInfluence, 500);
    EXPECT_EQ(events, (std::vector<std::string>{"31082", "31082"}));
}

// --- legions ---

TEST_F(KingdomStoreTest, TheLegionListPutsThePlayersLegionThenTheOwnTroopsLeaderThenTheRest) {
    // With the own troop in legion 20, the message order 10, 100, 20, 30 becomes 100, 20, 10, 30:
    // the player's legion, then the troop's, then the others as they came.
    OwnTroop(/*legionLeader=*/20);
    kd::LegionListAck ack;
    for (std::int64_t leader : std::vector<std::int64_t>{10, kPlayer, 20, 30}) *ack.add_info() = Legion(leader);
    *ack.mutable_mylegion() = Legion(kPlayer);
    server->Inject(MsgCode::Msg_Kingdom_LegionListAck, ack);
    EXPECT_EQ(LegionOrder(), (std::vector<std::int64_t>{kPlayer, 20, 10, 30}));
    ASSERT_TRUE(store().PlayerLegionSimpleInfo);
    EXPECT_EQ(store().PlayerLegionSimpleInfo->leader().id(), kPlayer);
    EXPECT_EQ(store().DicLegion.find(30)->second->power(), 300);
    EXPECT_EQ(events, (std::vector<std::string>{"31093"}));

    // A later list without the player's legion clears it.
    server->Inject(MsgCode::Msg_Kingdom_LegionListAck, kd::LegionListAck());
    EXPECT_TRUE(store().DicLegion.empty());
    EXPECT_FALSE(store().PlayerLegionSimpleInfo);
    EXPECT_EQ(events, (std::vector<std::string>{"31093", "31093"}));
}

TEST_F(KingdomStoreTest, ABrokenLegionListKeepsWhatCameBeforeTheFault) {
    OwnTroop();
    kd::LegionListAck first;
    *first.mutable_mylegion() = Legion(kPlayer);
    server->Inject(MsgCode::Msg_Kingdom_LegionListAck, first);
    events.clear();

    // The repeated 30 ends the reading of this list, so the 40 behind it is not reached.
    kd::LegionListAck doubled;
    for (std::int64_t leader : {30, 10, 30, 40}) *doubled.add_info() = Legion(leader);
    kd::LegionListAck leaderless;
    *leaderless.add_info() = Legion(50);
    leaderless.add_info()->set_power(1);
    // Both lists go in before anything is checked, so the order seen belongs to the second: it
    // replaced what the first had left, stored 50 and stopped at the entry without a leader.
    // Neither run gets as far as the event or the player's own legion.
    for (const auto* broken : {&doubled, &leaderless}) {
        server->Inject(MsgCode::Msg_Kingdom_LegionListAck, *broken);
    }
    EXPECT_EQ(LegionOrder(), (std::vector<std::int64_t>{50}));
    ASSERT_TRUE(store().PlayerLegionSimpleInfo);  // the earlier one stays
    EXPECT_TRUE(events.empty());
}

TEST_F(KingdomStoreTest, ALegionListWithoutOwnTroopIsStoredUnorderedAndNotAnnounced) {
    kd::LegionListAck ack;
    // The player's legion comes second on purpose. It would move to the front if the ordering step
    // ran, but without an own troop that step is not reached.
    for (std::int64_t leader : std::vector<std::int64_t>{10, kPlayer}) *ack.add_info() = Legion(leader);
    server->Inject(MsgCode::Msg_Kingdom_LegionListAck, ack);
    EXPECT_EQ(LegionOrder(), (std::vector<std::int64_t>{10, kPlayer}));
    EXPECT_TRUE(events.empty());
}

TEST_F(KingdomStoreTest, ALegionAnswerWithoutLegionEmptiesTheShownOneAndKeepsTheCost) {
    ShowLegion(10, {});
    ASSERT_TRUE(store().NowShowLegionInfo);
    EXPECT_EQ(store().AddPointNeedCost, 30);
    EXPECT_EQ(events, (std::vector<std::string>{"31097"}));
    // The cost travels inside the legion record. An answer without the record brings no new cost,
    // so the 30 from before remains, and no further event is published.
    server->Inject(MsgCode::Msg_Kingdom_LegionAck, kd::LegionAck());
    EXPECT_FALSE(store().NowShowLegionInfo);
    EXPECT_EQ(store().AddPointNeedCost, 30);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(KingdomStoreTest, MembershipNoticesTipWithTheMembersNameAndFollowTheShownLegion) {
    AddText("name_key", "Localised");
    // Only a robot's (or an NPC's) name is a localisation key; a player's is shown as received.
    auto robot = Member(2, 1, "name_key");
    robot.set_robot(true);
    // Members 2 and 4 carry the same name, which is also a text key. Only 2 is a robot, so its
    // tips say "Localised" while those of 4 show "name_key" unchanged.
    KingdomInfo({Member(1, 1, "Ann"), robot, Member(3, 1, "Cy"), Member(4, 1, "name_key")});
    ShowLegion(1, {Member(3, 1, "Cy")});
    events.clear();

    kd::AgreeOrRefuseLegionNtf answer;
    answer.set_pid(2);
    answer.set_yes(true);
    server->Inject(MsgCode::Msg_Kingdom_AgreeOrRefuseLegionNtf, answer);
    answer.set_pid(1);
    answer.set_yes(false);
    server->Inject(MsgCode::Msg_Kingdom_AgreeOrRefuseLegionNtf, answer);
    answer.set_pid(4);
    server->Inject(MsgCode::Msg_Kingdom_AgreeOrRefuseLegionNtf, answer);

    kd::JoinLegionNtf join;
    join.set_pid(2);
    server->Inject(MsgCode::Msg_Kingdom_JoinLegionNtf, join);
    ASSERT_EQ(store().NowShowLegionInfo->members_size(), 2);
    // The legion receives the member as the kingdom record has it. The name is translated for the
    // tip alone, so the stored one is still the key.
    EXPECT_EQ(store().NowShowLegionInfo->members(1).name(), "name_key");

    kd::LeaveLegionNtf leave;
    leave.set_pid(3);
    server->Inject(MsgCode::Msg_Kingdom_LeaveLegionNtf, leave);
    // The legion held 3 and then, after the join, 2. Taking out 3 leaves 2 as the first entry.
    ASSERT_EQ(store().NowShowLegionInfo->members_size(), 1);
    EXPECT_EQ(store().NowShowLegionInfo->members(0).id(), 2);

    // Tips appear in message order: robot accepted, Ann refused, member 4 refused, robot joined,
    // Cy left. The expected texts are built from the same table keys, so the test does not depend
    // on their wording.
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>{app::CompositeFormat::Format(app::TableManager::Instance().GetLocalString("tips_legion_member_accepted"), {"Localised"}), app::CompositeFormat::Format(app::TableManager::Instance().GetLocalString("tips_legion_member_refused"), {"Ann"}),
                                                         app::CompositeFormat::Format(app::TableManager::Instance().GetLocalString("tips_legion_member_refused"), {"name_key"}), app::CompositeFormat::Format(app::TableManager::Instance().GetLocalString("tips_legion_member_joined"), {"Localised"}),
                                                         app::CompositeFormat::Format(app::TableManager::Instance().GetLocalString("tips_legion_member_left"), {"Cy"})}));
    // Three answers, one join and one leave give five events of the same kind.
    EXPECT_EQ(events, (std::vector<std::string>(5, "31097")));
}

// A screen holds the shown legion and its member records while notices change the list.
TEST_F(KingdomStoreTest, MembershipNoticesLeaveWhatAScreenHoldsAsItWas) {
    KingdomInfo({Member(1, 1, "Ann"), Member(2, 1, "Bo"), Member(3, 1, "Cy")});
    ShowLegion(1, {Member(2, 1, "Bo"), Member(3, 1, "Cy")});
    const auto held = store().NowShowLegionInfo;
    // Points at the member but shares ownership of the whole legion record, since the member lives
    // inside it. The pointer is valid for as long as the record is, whatever the store holds by
    // then.
    const std::shared_ptr<const kd::KingdomMemberInfo> leaving(held, &held->members(0));

    kd::LeaveLegionNtf leave;
    leave.set_pid(2);
    server->Inject(MsgCode::Msg_Kingdom_LeaveLegionNtf, leave);
    EXPECT_EQ(leaving->name(), "Bo");
    // The store has to swap in a changed copy instead of editing the record in place. An edit
    // would remove the member under the screen that still shows it, and the held list would shrink
    // to one.
    EXPECT_EQ(held->members_size(), 2);
    ASSERT_EQ(store().NowShowLegionInfo->members_size(), 1);
    EXPECT_EQ(store().NowShowLegionInfo->members(0).id(), 3);

    const auto afterLeave = store().NowShowLegionInfo;
    kd::JoinLegionNtf join;
    join.set_pid(1);
    server->Inject(MsgCode::Msg_Kingdom_JoinLegionNtf, join);
    // The same rule for a join: the record taken after the leave keeps its single member while the
    // store moves on to one with two.
    EXPECT_EQ(afterLeave->members_size(), 1);
    ASSERT_EQ(store().NowShowLegionInfo->members_size(), 2);
    EXPECT_EQ(store().NowShowLegionInfo->members(1).name(), "Ann");
    EXPECT_EQ(store().NowShowLegionInfo->addpointneedcost(), 30) << "the rest of the record is kept";
}

TEST_F(KingdomStoreTest, MembershipNoticesOfStrangersOrWithoutShownMemberDoNothingMore) {
    // No kingdom record yet: no tip, no event.
    kd::JoinLegionNtf join;
    join.set_pid(1);
    server->Inject(MsgCode::Msg_Kingdom_JoinLegionNtf, join);

    KingdomInfo({Member(1, 1, "Ann")});
    events.clear();
    kd::AgreeOrRefuseLegionNtf answer;
    // Nobody in the kingdom has the id 99, so there is no name for a tip, and neither the answer
    // nor the leave goes any further.
    answer.set_pid(99);
    server->Inject(MsgCode::Msg_Kingdom_AgreeOrRefuseLegionNtf, answer);
    kd::LeaveLegionNtf leave;
    leave.set_pid(99);
    server->Inject(MsgCode::Msg_Kingdom_LeaveLegionNtf, leave);
    EXPECT_TRUE(tipRoot->Tips().empty());

    // A known member leaving while no legion is shown, or one the shown legion lacks: tip only.
    leave.set_pid(1);
    server->Inject(MsgCode::Msg_Kingdom_LeaveLegionNtf, leave);
    // The shown legion has only member 2, so the leave of 1 finds nothing to remove.
    ShowLegion(5, {Member(2, 1)});
    events.clear();
    server->Inject(MsgCode::Msg_Kingdom_LeaveLegionNtf, leave);
    EXPECT_EQ(store().NowShowLegionInfo->members_size(), 1);
    // One tip from the leave without a shown legion and one from the leave the shown legion did
    // not contain. The event is published only when a member was really taken out.
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>(2, app::CompositeFormat::Format(app::TableManager::Instance().GetLocalString("tips_legion_member_left"), {"Ann"}))));
    EXPECT_TRUE(events.empty());

    // Joining while no legion is shown still tips and announces.
    server->Inject(MsgCode::Msg_Kingdom_LegionDismissedNtf, kd::LegionDismissedNtf());
    events.clear();
    // This is the message that did nothing at the start of the test; the kingdom record has since
    // arrived, and member 1 is known.
    server->Inject(MsgCode::Msg_Kingdom_JoinLegionNtf, join);
    EXPECT_EQ(events, (std::vector<std::string>{"31097"}));
}

TEST_F(KingdomStoreTest, CohesionAndCostNotices) {
    kd::LegionPointNtf point;
    // A half is exact in binary floating point, so the stored value can be compared with plain
    // equality.
    point.set_point(0.5f);
    server->Inject(MsgCode::Msg_Kingdom_LegionPointNtf, point);  // nothing shown: only the event
    ShowLegion(5, {});
    server->Inject(MsgCode::Msg_Kingdom_LegionPointNtf, point);
    EXPECT_EQ(store().NowShowLegionInfo->simpleinfo().point(), 0.5f);

    kd::LegionAddPointCostNtf cost;
    cost.set_addpointneedcost(77);
    server->Inject(MsgCode::Msg_Kingdom_LegionAddPointCostNtf, cost);
    // The cost notice updates the store's own field directly and needs no list of members.
    EXPECT_EQ(store().AddPointNeedCost, 77);

    // A shown legion without its summary stores nothing and stays quiet.
    kd::LegionAck bare;
    // Creates the legion record but not the summary inside it, where the point value belongs.
    bare.mutable_info()->set_addpointneedcost(1);
    server->Inject(MsgCode::Msg_Kingdom_LegionAck, bare);
    events.clear();
    server->Inject(MsgCode::Msg_Kingdom_LegionPointNtf, point);
    // The handler must look before it writes: asking protobuf for the mutable summary would create
    // an empty one here.
    EXPECT_FALSE(store().NowShowLegionInfo->has_simpleinfo());
    EXPECT_TRUE(events.empty());
}

TEST_F(KingdomStoreTest, ADisbandedLegionIsForgottenAndTheListAskedForAgain) {
    ShowLegion(5, {});
    events.clear();
    server->Inject(MsgCode::Msg_Kingdom_LegionDismissedNtf, kd::LegionDismissedNtf());
    EXPECT_FALSE(store().NowShowLegionInfo);
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>{app::TableManager::Instance().GetLocalString("tips_legion_dissolved")}));
    EXPECT_EQ(events, (std::vector<std::string>{"31099"}));
    EXPECT_EQ(Sent(MsgCode::Msg_Kingdom_LegionListReq), 1u);
}

// --- look-ups ---

class KingdomLookupTest : public KingdomStoreTest {
protected:
    // Kingdom 3 is complete but for a badge without an asset and a description without a text.
    // Kingdom 4 points at a banner that has no row. Together they separate a missing asset, a
    // missing text and a missing row.
    void SetUp() override {
        KingdomStoreTest::SetUp();
        ExcelToProtobuf::Kingdom row;
        row.set_id(3);
        row.set_name("k_name");
        row.set_abbreviation("k_abb");
        row.set_desc("k_desc");
        row.set_language("EN/FR");
        row.set_flag("FlagSprite");
        row.set_badge("MissingSprite");
        row.set_banner(8);
        AddRow("Table_Kingdom", tables_test::Entry(3, row));
        // The row object is reused, so kingdom 4 has the same names and sprites as 3 and differs
        // only in id and banner.
        row.set_id(4);
        row.set_banner(99);
        AddRow("Table_Kingdom", tables_test::Entry(4, row));
        ExcelToProtobuf::Kingdom_flag flag;
        flag.set_id(8);
        flag.set_icon("BannerSprite");
        AddRow("Table_Kingdom_flag", tables_test::Entry(8, flag));
        AddText("k_name", "North");
        AddText("k_abb", "N");
        for (const char* sprite : {"FlagSprite", "BannerSprite", "UI_Manage_Icon_03"}) AddAsset(sprite, "text", sprite);
        UsePack();
    }
};

TEST_F(KingdomLookupTest, TextsAndPicturesComeFromTheKingdomRow) {
    EXPECT_EQ(store().GetKingdomName(3), "North");
    EXPECT_EQ(store().GetKingdomAbbName(3), "N");
    // A key without a text does not fail; it comes back with "ErrorKey:" in front. The language in
    // the next check is passed on from the row as it is.
    EXPECT_EQ(store().GetKingdomDesc(3), "ErrorKey:k_desc");
    EXPECT_EQ(store().GetKingdomLanguage(3), "EN/FR");
    auto flag = store().GetKingdomFlag(3);
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->GetName(), "FlagSprite");
    EXPECT_FALSE(store().GetKingdomBadge(3));  // no asset of that name
    auto banner = store().GetKingdomBanner(3);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->GetName(), "BannerSprite");
}

// Kingdom 5 has no row at all. Kingdom 4 has one, but its banner 99 is not in the flag table. Both
// throw, whereas a sprite that is merely absent from the assets gives an empty pointer.
TEST_F(KingdomLookupTest, AKingdomOrBannerWithoutRowIsAnErrorToTheCaller) {
    EXPECT_THROW(store().GetKingdomName(5), platform::KeyNotFoundException);
    EXPECT_THROW(store().GetKingdomFlag(5), platform::KeyNotFoundException);
    EXPECT_THROW(store().GetKingdomBanner(4), platform::KeyNotFoundException);
}

TEST_F(KingdomLookupTest, NoticeAndStateIcon) {
    EXPECT_EQ(KingdomInstance::GetNotice(std::nullopt), app::TableManager::Instance().GetLocalString("ui_country_txt_no_notice"));
    EXPECT_EQ(KingdomInstance::GetNotice(std::string()), app::TableManager::Instance().GetLocalString("ui_country_txt_no_notice"));
    // Only an absent or empty notice is replaced by the standard text. A single space counts as a
    // notice and is kept.
    EXPECT_EQ(KingdomInstance::GetNotice(std::string(" ")), " ");
    using State = KingdomInstance::TroopStateType;
    auto agree = KingdomInstance::StateIcon(State::Agree);
    ASSERT_TRUE(agree);
    EXPECT_EQ(agree->GetName(), "UI_Manage_Icon_03");
    // Values outside the known states, above and below, give no icon instead of reading past the
    // end of a list.
    EXPECT_FALSE(KingdomInstance::StateIcon(static_cast<State>(4)));
    EXPECT_FALSE(KingdomInstance::StateIcon(static_cast<State>(-1)));
}

// --- screens the store opens ---

class KingdomScreensTest : public KingdomStoreTest {
protected:
    // Both screens need a registration, an asset and a row before the store can open them, so this
    // is done ahead of the first message.
    void SetUp() override {
        KingdomStoreTest::SetUp();
        RegisterScreens({"UIPolicy", "UnionInvite"});
        AddScreen("UIPolicy");
        AddScreen("UnionInvite");
        SetRows({{"UIPolicy", 1, false}, {"UnionInvite", 1, false}});
        UsePack();
    }
};

TEST_F(KingdomScreensTest, AWarAnnouncementOpensTheNoticeWithIt) {
    kd::KingdomRelationTipsNtf ntf;
    ntf.set_srcid(1);
    ntf.set_targetid(2);
    ntf.set_war(true);
    server->Inject(MsgCode::Msg_Kingdom_KingdomRelationTipsNtf, ntf);
    // Opening takes effect as the loop advances; the screen is looked up after this step.
    Step();
    auto screen = Screen(ui().FindOpen("UIPolicy"));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->shows, 1);
    EXPECT_NE(screen->lastData.find("KingdomRelationTipsNtf"), std::string::npos);
}

TEST_F(KingdomScreensTest, ASecondInvitationRefreshesTheOpenScreen) {
    std::vector<std::shared_ptr<kd::LegionSimpleInfo>> shown;
    kd::LegionInviteNtf ntf;
    *ntf.mutable_info() = Legion(10);
    server->Inject(MsgCode::Msg_Kingdom_LegionInviteNtf, ntf);
    Step();
    *ntf.mutable_info() = Legion(20);
    server->Inject(MsgCode::Msg_Kingdom_LegionInviteNtf, ntf);
    server->Inject(MsgCode::Msg_Kingdom_LegionInviteNtf, kd::LegionInviteNtf());  // no legion: ignored
    Step();
    auto screen = Screen(ui().FindOpen("UnionInvite"));
    ASSERT_TRUE(screen);
    // One start but two shows: the second invitation reached the screen already open instead of
    // building another. The message without a legion added no third show.
    EXPECT_EQ(screen->starts, 1);
    EXPECT_EQ(screen->shows, 2);
    EXPECT_NE(screen->lastData.find("LegionSimpleInfo"), std::string::npos);
}

// --- lifetime ---

TEST_F(KingdomStoreTest, AResetFromASubscriberLeavesTheRunningHandlerSafe) {
    OwnTroop();
    kd::KingdomJoinAck ack;
    // The closure runs while the join handler is still at work, since the handler itself publishes
    // this event. The reset takes the store out of the registry at that moment, and the handler
    // must still be able to finish.
    core::EventManager::Instance().Subscribe(
        core::KingdomJoin, core::MyEventAction<>::FromClosure([] { platform::StateRegistry::ResetAll(); }, &ack));
    // Any id other than 0 will do: the 0 read at the end can then only come from a new store.
    ack.mutable_kingdominfo()->set_id(2);
    server->Inject(MsgCode::Msg_Kingdom_KingdomJoinAck, ack);
    // A fresh store after the reset; the old one finished its handler on its own fields.
    EXPECT_EQ(store().PlayerKingdomId, 0);
}

// A member is held once: joins of one the legion holds change nothing and cost no copy of the
// legion; a new member is added once, however often its join comes.
TEST_F(KingdomStoreTest, JoinsOfHeldMembersChangeNothing) {
    const struct {
        const char* what;
        std::int64_t pid;
        std::vector<std::int64_t> members;
        std::size_t tips;
    } cases[] = {
        {"a member already in the legion", 2, {2}, 0},
        {"a new member, again and again", 3, {2, 3}, 1},
    };
    for (const auto& c : cases) {
        // Each case rebuilds the kingdom and the legion, so the member added by one case is not
        // there for the next.
        KingdomInfo({Member(1, 1, "Ann"), Member(2, 1, "Bo"), Member(3, 1, "Cy")});
        ShowLegion(1, {Member(2, 1, "Bo")});
        tipRoot->shown.clear();
        events.clear();
        kd::JoinLegionNtf join;
        join.set_pid(c.pid);
        server->Inject(MsgCode::Msg_Kingdom_JoinLegionNtf, join);
        // Taken after the first join, which may rightly have replaced the record. From here on, a
        // different address means that a copy was made for nothing.
        const auto* record = store().NowShowLegionInfo.get();
        for (int i = 0; i < 20000; ++i) server->Inject(MsgCode::Msg_Kingdom_JoinLegionNtf, join);
        EXPECT_EQ(store().NowShowLegionInfo.get(), record) << c.what << ": no copy for what changes nothing";
        std::vector<std::int64_t> ids;
        for (const auto& m : store().NowShowLegionInfo->members()) ids.push_back(m.id());
        EXPECT_EQ(ids, c.members) << c.what;
        EXPECT_EQ(tipRoot->Tips().size(), c.tips) << c.what;
        // A join that adds a member brings one tip and one event, so the same number serves for
        // both: 0 for the held member, 1 for the new one.
        EXPECT_EQ(events.size(), c.tips) << c.what;
    }
}

}  // namespace
