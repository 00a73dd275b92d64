/*
 * Drives the legion page, the legion screen with its member and candidate lists, and the
 * invitation popup through injected messages and button clicks. The usual path is Kingdom(), then
 * Legions() for the list and the player's own legion, then OpenLegion() and Detail() for the
 * contents; the test then reads the widgets and the requests recorded by the server double.
 * ClearSent() comes just before a click, so that what is recorded afterwards belongs to that
 * click. The estimate and price formulas are also checked directly with numbers.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/state/WorldObject.h"
#include "app/tables/TableManager.h"
#include "app/util/CompositeFormat.h"
#include "features/legion/KingdomLegionMemberAllNode.h"
#include "features/legion/KingdomLegionMemberAllScrollView.h"
#include "features/legion/KingdomLegionMemberNode.h"
#include "features/legion/KingdomLegionMemberScrollView.h"
#include "features/legion/KingdomLegionNode.h"
#include "features/legion/KingdomLegionPage.h"
#include "features/legion/KingdomLegionScrollView.h"
#include "features/legion/LegionUiRegistration.h"
#include "features/legion/UICountrySelectMember.h"
#include "features/legion/UnionInvite.h"
#include "platform/engine/ui/Slider.h"
#include "tables/task/Npc.pb.h"
#include "tables/task/Npc_type.pb.h"
#include "tests/features/kingdom_ui/KingdomUiFixture.h"

namespace {

using namespace kingdomtest;
using features::legion::KingdomLegionMemberAllNode;
using features::legion::UICountrySelectMember;
using features::legion::UnionInvite;

constexpr std::int64_t kMe = 100;

class LegionTest : public KingdomUiFixture {
protected:
    void SetUp() override {
        KingdomUiFixture::SetUp();
        features::legion::LegionUiRegistration::RegisterAll();
        SetRows({{UICountryMain::kName, 0, false}, {UICountrySelectMember::kName, 0, false}, {UnionInvite::kName, 1, false}});
        // These templates are added after the base SetUp has already called UsePack(), so it is
        // called again below.
        for (const char* name : {UICountrySelectMember::kName, UnionInvite::kName}) AddTemplate(name, Shipped(name));
        UsePack();
        app::GameInstance::Instance().mPID = kMe;
        // The store orders the legions by the own troop's legion, so the troop must exist.
        app::GameInstance::Instance().SetOwnPlayerTroopData(std::make_shared<app::WorldTroop>());
        AddText("player_type_name_1001", "Player");
        AddText("ui_country_legion_btn_02", "Found");
        AddText("ui_country_legion_btn_05", "Manage");
        AddText("ui_country_legion_btn_06", "Mine");
        // A three-step lookup: NPC 7 has type 3, type 3 has the name key "npc_type_3", and that
        // key reads "Bandit". The member row for id -7 depends on the whole chain.
        ExcelToProtobuf::Npc npc;
        npc.set_id(7);
        npc.set_type(3);
        AddRow("Table_Npc", tables_test::Entry(7, npc));
        ExcelToProtobuf::Npc_type type;
        type.set_id(3);
        type.set_name("npc_type_3");
        AddRow("Table_Npc_type", tables_test::Entry(3, type));
        AddText("npc_type_3", "Bandit");
        // Base and rate of the invitation price: influence 35 gives 100 + 0.5 * 35 = 117.5, shown
        // as 117.
        AddConst(62, "invite_base", 100.0f);
        AddConst(63, "invite_influence", 0.5f);
    }
    // The default power of 10 differs from the 999 that Detail() passes, so a test can tell
    // whether a screen shows the list's summary or the detailed answer.
    static kd::LegionSimpleInfo Legion(std::int64_t leader, std::int64_t power = 10) {
        kd::LegionSimpleInfo l;
        *l.mutable_leader() = Member(leader, 1, "leader" + std::to_string(leader));
        l.set_power(power);
        return l;
    }
    // The kingdom's legions, the player's own among them (or none).
    void Legions(const std::vector<std::int64_t>& leaders, std::optional<std::int64_t> mine) {
        // The player's legion travels in its own field and is not added to the list, so callers
        // name it in `leaders` as well. Without `mine` the field stays unset, which means the
        // player has no legion.
        kd::LegionListAck ack;
        for (auto l : leaders) *ack.add_info() = Legion(l);
        if (mine) *ack.mutable_mylegion() = Legion(*mine);
        server->Inject(Code::Msg_Kingdom_LegionListAck, ack);
        Step();
    }
    // `members` leaves the leader out, since he comes with the summary; four members therefore
    // make a legion of five.
    void Detail(std::int64_t leader, const std::vector<kd::KingdomMemberInfo>& members, float point = 0.5f, std::int64_t cost = 40) {
        kd::LegionAck ack;
        auto* info = ack.mutable_info();
        *info->mutable_simpleinfo() = Legion(leader, 999);
        // Has to follow the assignment above, which replaces the whole summary and would wipe a
        // point set earlier.
        info->mutable_simpleinfo()->set_point(point);
        for (const auto& m : members) *info->add_members() = m;
        info->set_addpointneedcost(cost);
        server->Inject(Code::Msg_Kingdom_LegionAck, ack);
        Step();
    }
    // Opens through the screen's own static entry and then points screenGo at it, so the path
    // helpers no longer read the kingdom screen. Returns null if the screen did not open.
    std::shared_ptr<UICountrySelectMember> OpenLegion(std::int64_t leader) {
        UICountrySelectMember::Open(leader);
        Step(2);
        screenGo = ui().FindOpen(UICountrySelectMember::kName);
        return screenGo ? screenGo->GetComponent<UICountrySelectMember>() : nullptr;
    }
    // Keeps the order of sending, so comparing the whole vector also catches extra or swapped
    // requests.
    std::vector<std::int32_t> SentCodes() const {
        std::vector<std::int32_t> out;
        for (const auto& s : server->sent()) out.push_back(s.code);
        return out;
    }
};

TEST_F(LegionTest, ThePageCaptionAndManageButtonFollowThePlayersRelation) {
    Kingdom({Member(kMe, 5, "me")});
    Open();
    auto page = At<features::legion::KingdomLegionPage>("Root/Right/mKingdomLegionPage");
    ASSERT_NE(page, nullptr);
    screen->SetNowKingdomPage(Page::Legion);
    // `opened` is the leader id expected in the detail request, which shows whose legion the
    // button leads to.
    struct Case {
        std::optional<std::int64_t> mine;
        const char* caption;
        std::vector<std::int32_t> sent;
        std::int64_t opened;
    };
    // Without a legion the click founds one, asks for the list again and opens the player's own
    // id. As a leader he gets his own legion, and as a member of 300 he gets that of 300.
    const Case cases[] = {
        {std::nullopt, "Found", {Code::Msg_Kingdom_BuildLegionReq, Code::Msg_Kingdom_LegionListReq, Code::Msg_Kingdom_LegionReq}, kMe},
        {kMe, "Manage", {Code::Msg_Kingdom_LegionReq}, kMe},
        {300, "Mine", {Code::Msg_Kingdom_LegionReq}, 300},
    };
    auto countryMain = screenGo;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        Legions({kMe, 300, 400}, c.mine);
        EXPECT_EQ(page->mManageCorpsText->text(), c.caption);
        EXPECT_FALSE(page->mDisbandCorpsBtn->gameObject()->activeSelf());
        server->ClearSent();
        page->mManageCorpsBtn->Click();
        // The click opens a screen asynchronously, so frames must pass before the requests are
        // compared.
        Step(2);
        EXPECT_EQ(SentCodes(), c.sent);
        auto req = server->SentOf<kd::LegionReq>(Code::Msg_Kingdom_LegionReq);
        ASSERT_EQ(req.size(), 1u);
        EXPECT_EQ(req[0]->pid(), c.opened);
        // Closed so that the next case opens the screen afresh and sends its detail request again.
        ui().CloseUI(UICountrySelectMember::kName);
    }
    // The player's own legion comes first and reads the manage caption; the others the view caption.
    auto list = page->mKingdomLegionScrollView;
    // The list still holds what the loop's last case injected: legions 100, 300 and 400, with the
    // player in 300.
    ASSERT_EQ(list->dataList.size(), 3u);
    auto first = list->nodeList[0]->gameObject()->GetComponent<features::legion::KingdomLegionNode>();
    auto second = list->nodeList[1]->gameObject()->GetComponent<features::legion::KingdomLegionNode>();
    EXPECT_EQ(first->mSummonText->text(), app::TableManager::Instance().GetLocalString("ui_country_legion_btn_05"));
    EXPECT_EQ(second->mSummonText->text(), app::TableManager::Instance().GetLocalString("ui_country_legion_btn_06"));
    // Legion() sets no position, so the row prints zeros.
    EXPECT_EQ(first->mCoordinateText->text(), "X:0 Y:0");
    Legions({}, std::nullopt);
    EXPECT_TRUE(list->dataList.empty());
    // The button stays with an empty list, because it is also the way to found a legion.
    EXPECT_TRUE(page->mManageCorpsBtn->gameObject()->activeSelf());
}

TEST_F(LegionTest, TheLegionScreensModesAndButtons) {
    Kingdom({Member(kMe, 5, "me"), Member(2, 1, "b"), Member(3, 1, "c")});
    // `mine` against `shown` decides the mode: none is join, the player's own id is leader, the
    // same foreign legion is member, and a different one is view. `raise` is the second button,
    // which only the leader gets; `cohesion` is the panel that leader and member both see.
    struct Case {
        const char* comment;
        std::optional<std::int64_t> mine;
        std::int64_t shown;
        bool button;
        const char* caption;
        bool raise, cohesion;
    };
    const Case cases[] = {
        {"join", std::nullopt, 300, true, "ui_country_legion_btn_join", false, false},
        {"leader", kMe, kMe, true, "ui_country_legion_btn_dismiss", true, true},
        {"member", 300, 300, true, "ui_country_legion_btn_leave", false, true},
        {"view", 300, 400, false, "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        Legions({kMe, 300, 400}, c.mine);
        auto s = OpenLegion(c.shown);
        ASSERT_NE(s, nullptr);
        // Four members plus the leader give the "5" below, the power 999 comes from Detail(), and
        // its default point of 0.5 reads as "50%".
        Detail(c.shown, {Member(2, 1, "b"), Member(3, 1, "c"), Member(4, 1, "d"), Member(5, 1, "e")});
        EXPECT_EQ(s->mPeopleNumText->text(), "5");
        EXPECT_EQ(s->mAttackText->text(), "999");
        EXPECT_EQ(s->mBtn->gameObject()->activeSelf(), c.button);
        // View mode has no button and so no caption key to compare.
        if (c.button) {
            EXPECT_EQ(s->mBtnText->text(), app::TableManager::Instance().GetLocalString(c.caption));
        }
        EXPECT_EQ(s->mBtn2->gameObject()->activeSelf(), c.raise);
        EXPECT_EQ(s->mCohesion->activeSelf(), c.cohesion);
        EXPECT_EQ(s->mPoint->text(), "50%");
        EXPECT_EQ(s->mBtnCost->text(), "40");
        ui().CloseUI(UICountrySelectMember::kName);
        Step();
    }

    // Join mode: one request, the screen stays.
    Legions({300}, std::nullopt);
    auto s = OpenLegion(300);
    Detail(300, {});
    server->ClearSent();
    s->mBtn->Click();
    auto joins = server->SentOf<kd::AgreeOrRefuseLegionReq>(Code::Msg_Kingdom_AgreeOrRefuseLegionReq);
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0]->leaderpid(), 300);
    EXPECT_TRUE(joins[0]->yes());
    EXPECT_NE(ui().FindOpen(UICountrySelectMember::kName), nullptr);
    ui().CloseUI(UICountrySelectMember::kName);

    // Leader: full cohesion only tips; dissolving sends, then closes with a list request.
    Legions({kMe}, kMe);
    s = OpenLegion(kMe);
    // A point of 1.0 is full cohesion; the default 0.5 would leave room to raise it.
    Detail(kMe, {}, 1.0f);
    server->ClearSent();
    s->mBtn2->Click();
    EXPECT_EQ(tipRoot->Tips().back(), app::TableManager::Instance().GetLocalString(UICountrySelectMember::kFull));
    EXPECT_TRUE(server->sent().empty());
    s->mBtn->Click();
    // No frame is stepped after the click, so both requests and the closing have to happen within
    // the click itself, the dismissal ahead of the list request.
    EXPECT_EQ(SentCodes(), (std::vector<std::int32_t>{Code::Msg_Kingdom_DismissLegionReq, Code::Msg_Kingdom_LegionListReq}));
    EXPECT_EQ(ui().FindOpen(UICountrySelectMember::kName), nullptr);
}

// The divisor is the smaller of c67 + c70 * others and c69, and the minutes are point / divisor
// rounded up. First case: 0.01 + 0.002 * 4 = 0.018 is below 0.02, and 0.5 / 0.018 = 27.8 gives 28.
// Second: 0.015 is the smaller, and 33.3 gives 34. A zero or negative divisor gives no estimate,
// and 1 / 1e-30 is far beyond 32 bits, so it is capped.
TEST(LegionEstimateTest, MinutesLeftAndItsDivisor) {
    struct Case {
        float point, c67, c69, c70;
        std::int64_t others;
        std::optional<std::int32_t> minutes;
    };
    const Case cases[] = {
        {0.5f, 0.01f, 0.02f, 0.002f, 4, 28},        // divisor 0.018
        {0.5f, 0.01f, 0.015f, 0.002f, 4, 34},       // row 69 is the smaller
        {0.5f, 0.0f, 0.0f, 0.0f, 0, std::nullopt},  // no divisor: no estimate
        {0.5f, -1.0f, 1.0f, 0.0f, 0, std::nullopt},
        {1.0f, 1e-30f, 1.0f, 0.0f, 0, std::numeric_limits<std::int32_t>::max()},  // saturates
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UICountrySelectMember::MinutesLeft(c.point, c.c67, c.c69, c.c70, c.others), c.minutes) << c.c69;
    }
}

TEST_F(LegionTest, MemberRowsKickButtonsAndKinds) {
    Kingdom({Member(kMe, 5, "me")});
    Legions({kMe}, kMe);
    auto s = OpenLegion(kMe);
    Kingdom({Member(kMe, 5, "me"), Member(2, 3, "<b>x</b>")});
    // Negative ids are NPCs, looked up by the negated id: -7 finds row 7. -2147483649 negates to
    // 2147483649, above the largest 32-bit key 2147483647, so its kind stays blank. The leader's
    // row comes first, which makes four rows of three members.
    Detail(kMe, {Member(-7, 1, "npc_7"), Member(-2147483649LL, 1, "far"), Member(2, 3, "<b>x</b>")});
    auto list = s->mKingdomLegionMemberScrollView;
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->dataList.size(), 4u);
    auto row = [&](std::size_t i) {
        return list->nodeList[i]->gameObject()->GetComponent<features::legion::KingdomLegionMemberNode>();
    };
    EXPECT_FALSE(row(0)->mRepatriationBtn->gameObject()->activeSelf());  // the leader's own row
    EXPECT_TRUE(row(1)->mRepatriationBtn->gameObject()->activeSelf());
    EXPECT_EQ(row(0)->mMemberType->text(), "Player");
    EXPECT_EQ(row(1)->mMemberType->text(), "Bandit");
    // The id is printed with its sign, not as the NPC key.
    EXPECT_EQ(row(1)->mCorpsID->text(), "UID:-7");
    EXPECT_EQ(row(2)->mMemberType->text(), "");  // outside the NPC keys
    // Markup in a player's name has to arrive in the text unchanged.
    EXPECT_EQ(row(3)->mCorpsName->text(), "<b>x</b>");
    EXPECT_EQ(row(3)->mHeroLevelText->text(), "Lv 3");
    server->ClearSent();
    row(3)->mRepatriationBtn->Click();
    // Clicked twice on purpose: each click sends a request, even while the earlier one is
    // unanswered.
    row(3)->mRepatriationBtn->Click();
    auto kicks = server->SentOf<kd::LegionKickMemberReq>(Code::Msg_Kingdom_LegionKickMemberReq);
    ASSERT_EQ(kicks.size(), 2u);
    EXPECT_EQ(kicks[1]->pid(), 2);

    // A member who leaves: the rows shown before keep their own records.
    auto kept = row(3)->Info;
    kd::LeaveLegionNtf leave;
    leave.set_pid(2);
    server->Inject(Code::Msg_Kingdom_LeaveLegionNtf, leave);
    Step();
    EXPECT_EQ(list->dataList.size(), 3u);
    EXPECT_EQ(kept->name(), "<b>x</b>");
}

// An answer without the legion's summary: the member list shows an empty leader row and leaves the
// store's shared record as it came.
TEST_F(LegionTest, AnAnswerWithoutItsSummaryIsReadWithoutWriting) {
    Kingdom({Member(kMe, 5, "me")});
    Legions({kMe}, kMe);
    auto s = OpenLegion(kMe);
    ASSERT_NE(s, nullptr);
    kd::LegionAck ack;
    *ack.mutable_info()->add_members() = Member(2, 3, "b");
    server->Inject(Code::Msg_Kingdom_LegionAck, ack);
    Step();
    auto list = s->mKingdomLegionMemberScrollView;
    ASSERT_NE(list, nullptr);
    // Called directly so that the list is built again from the answer that has no summary.
    list->OnShow(app::UIComponent::NoData());
    ASSERT_EQ(list->dataList.size(), 2u);
    // An id of 0 is the protobuf default, as read from an empty leader.
    EXPECT_EQ(list->dataList[0]->id(), 0);
    EXPECT_EQ(list->dataList[1]->id(), 2);
    const auto shown = features::KingdomInstance::Instance().NowShowLegionInfo;
    ASSERT_NE(shown, nullptr);
    // Calling mutable_simpleinfo() on the shared record would create the field, so this fails if
    // the screen reads the summary through the mutable accessor.
    EXPECT_FALSE(shown->has_simpleinfo());
}

TEST_F(LegionTest, CandidatesPricesStatesAndButtons) {
    // The price is base + rate * influence with the fraction dropped: 117.5 becomes 117. In the
    // third case 1e30 * 1000 is far above the 32-bit maximum, so the result is capped there
    // instead of overflowing.
    EXPECT_EQ(KingdomLegionMemberAllNode::Price(100.0f, 0.5f, 35), 117);
    EXPECT_EQ(KingdomLegionMemberAllNode::Price(100.0f, 0.5f, 0), 100);
    EXPECT_EQ(KingdomLegionMemberAllNode::Price(1.0f, 1e30f, 1000), std::numeric_limits<std::int32_t>::max());
    // Marked as a robot but not online, to show that a robot can be invited even when offline.
    auto robot = Member(5, 1, "robot");
    robot.set_robot(true);
    auto online = Member(6, 1, "on");
    online.set_online(true);
    // Gives this candidate the price of 117 checked on the button below.
    online.set_influence(35);
    Kingdom({Member(kMe, 5, "me"), Member(2, 1, "in legion"), robot, online, Member(7, 1, "off")});
    Legions({kMe}, kMe);
    auto s = OpenLegion(kMe);
    Detail(kMe, {Member(2, 1, "in legion")});
    auto grid = s->mKingdomLegionMemberAllScrollView;
    ASSERT_NE(grid, nullptr);
    // The grid lists all five kingdom members in the order sent, including the leader and the one
    // already in the legion; `cells` relies on that order.
    ASSERT_EQ(grid->dataList.size(), 5u);
    struct Expect {
        bool invite, summon, blue, green, gray;
    };
    const Expect cells[] = {
        {false, false, false, false, true},  // the leader himself
        {false, false, false, false, true},  // already in the legion
        {true, false, true, false, false},   // robot, offline
        {true, false, false, true, false},   // online
        {false, true, false, false, true},   // offline player
    };
    // Bounded by both sizes, so the index stays inside nodeList and `cells`.
    for (std::size_t i = 0; i < grid->nodeList.size() && i < 5; ++i) {
        SCOPED_TRACE(i);
        auto cell = grid->nodeList[i]->gameObject()->GetComponent<KingdomLegionMemberAllNode>();
        EXPECT_EQ(cell->mInviteBtn->gameObject()->activeSelf(), cells[i].invite);
        EXPECT_EQ(cell->mSummonBtn->gameObject()->activeSelf(), cells[i].summon);
        EXPECT_EQ(cell->mStateBlue->activeSelf(), cells[i].blue);
        EXPECT_EQ(cell->mStateGreen->activeSelf(), cells[i].green);
        EXPECT_EQ(cell->mStateGray->activeSelf(), cells[i].gray);
    }
    auto cell = grid->nodeList[3]->gameObject()->GetComponent<KingdomLegionMemberAllNode>();
    EXPECT_EQ(cell->mBtnCost1->text(), "117");
    server->ClearSent();
    cell->mInviteBtn->Click();
    auto invites = server->SentOf<kd::LegionInviteReq>(Code::Msg_Kingdom_LegionInviteReq);
    ASSERT_EQ(invites.size(), 1u);
    EXPECT_EQ(invites[0]->pid(), 6);
}

// --- invitation ---

class InviteTest : public LegionTest {
protected:
    // Two steps let the popup open before the test looks for it.
    void Invite(std::int64_t leader) {
        kd::LegionInviteNtf ntf;
        *ntf.mutable_info() = Legion(leader);
        server->Inject(Code::Msg_Kingdom_LegionInviteNtf, ntf);
        Step(2);
    }
    // Pairs of leader id and yes or no, in sending order, so that a second answer or one to the
    // wrong leader shows up.
    std::vector<std::pair<std::int64_t, bool>> Answers() const {
        std::vector<std::pair<std::int64_t, bool>> out;
        for (const auto& a : server->SentOf<kd::AgreeOrRefuseLegionReq>(Code::Msg_Kingdom_AgreeOrRefuseLegionReq)) {
            out.emplace_back(a->leaderpid(), a->yes());
        }
        return out;
    }
};

TEST_F(InviteTest, TheCountdownRefusesOnceAndAnAnswerStopsIt) {
    // Row 65 sets the length of the countdown; the next test leaves it out to get a popup without
    // one.
    AddConst(65, "invite_seconds", 10.0f);
    Invite(300);
    auto go = ui().FindOpen(UnionInvite::kName);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(UnionInvite::inst().lock(), go->GetComponent<UnionInvite>());
    // Nothing may be sent at exactly ten seconds; the refusal falls in the 0.3 seconds that
    // follow, and the popup closes with it.
    Seconds(10.0f);
    EXPECT_TRUE(Answers().empty());
    Seconds(0.3f);
    EXPECT_EQ(Answers(), (std::vector<std::pair<std::int64_t, bool>>{{300, false}}));
    EXPECT_EQ(ui().FindOpen(UnionInvite::kName), nullptr);
    // inst() is a weak pointer, so it has to be empty again once the popup is gone.
    EXPECT_EQ(UnionInvite::inst().lock(), nullptr);

    server->ClearSent();
    Invite(300);
    Seconds(3.0f);
    Invite(400);  // replaces the first; the countdown starts again
    auto invite = ui().FindOpen(UnionInvite::kName)->GetComponent<UnionInvite>();
    // Three of the ten seconds had passed for the first invitation, so a countdown that simply ran
    // on would show less than a full bar.
    EXPECT_FLOAT_EQ(invite->mFilled->fillAmount(), 1.0f);
    Seconds(5.0f);
    invite->mAgreeBtn->Click();
    Seconds(20.0f);  // an answer as the countdown would have ended sends nothing more
    // Only the answer to 400 is there: the replaced invitation from 300 is dropped without a
    // refusal, and the 20 seconds after the click run past both countdowns.
    EXPECT_EQ(Answers(), (std::vector<std::pair<std::int64_t, bool>>{{400, true}}));
}

TEST_F(InviteTest, TheSentenceNamesTheLeaderAsReceivedAndWithoutCountdownOnlyButtonsAnswer) {
    ExcelToProtobuf::Kingdom row;
    row.set_id(static_cast<std::int32_t>(kKingdom));
    // The row holds a text key, not the text itself: "abb" reads "NM", which is the first argument
    // of the sentence.
    row.set_abbreviation("abb");
    AddRow("Table_Kingdom", tables_test::Entry(static_cast<std::int32_t>(kKingdom), row));
    AddText("abb", "NM");
    Kingdom({Member(kMe, 1, "me")});
    kd::LegionInviteNtf ntf;
    *ntf.mutable_info() = Legion(300);
    // A name that looks like a placeholder and a tag. If the arguments were formatted a second
    // time, "{0}" would turn into "NM"; with rich text switched off, "<i>" stays visible as typed.
    ntf.mutable_info()->mutable_leader()->set_name("{0}<i>");
    server->Inject(Code::Msg_Kingdom_LegionInviteNtf, ntf);
    Step(2);
    auto invite = ui().FindOpen(UnionInvite::kName)->GetComponent<UnionInvite>();
    EXPECT_EQ(invite->mText1->text(), app::CompositeFormat::Format(app::TableManager::Instance().GetLocalString("ui_union_invite_txt_01"), {"NM", "{0}<i>"}));
    EXPECT_FALSE(invite->mText1->supportRichText());
    // Well past the ten seconds used in the other test, to show that nothing is refused by itself.
    Seconds(60.0f);
    EXPECT_TRUE(Answers().empty());  // no row 65: no countdown
    invite->mRefuseBtn->Click();
    EXPECT_EQ(Answers(), (std::vector<std::pair<std::int64_t, bool>>{{300, false}}));
}

}  // namespace
