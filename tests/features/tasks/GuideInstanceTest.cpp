/*
 * Runs the guide store over small step tables written by each test. Const 23 or a GuideNtf decides
 * the current step, DoNewPlayerGuide opens it, and FinishGuide reports it and moves on along
 * next_guide; the other tests read the columns of whichever step is current. Drawing goes through
 * hooks that the fixture replaces with recorders, so what would be shown ends up as text in calls.
 * Rows must be added before Write, since its Init builds the step table from them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/GameEventID.h"
#include "features/arena/ArenaInstance.h"
#include "features/tasks/GuideInstance.h"
#include "platform/engine/GameObject.h"
#include "protocol/MsgCode.h"
#include "protocol/player.pb.h"
#include "tables/task/Dialog.pb.h"
#include "tables/task/Guide.pb.h"
#include "tables/task/Guide_button_path.pb.h"
#include "tests/support/AppFixture.h"
#include "ui/UIKitHooks.h"

namespace {

using features::GuideInstance;
using msg::MsgCode;

// The columns that place a step in the chain, in the order the brace lists give them. A next of 0
// ends the guide. Other columns are set on the row that Add returns.
struct StepRow {
    std::int32_t id, group, stage, order, next;
    float delay = 0.0f;
};

class GuideStoreTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        GuideInstance::InstallHooks();
        for (const char* name : {GuideInstance::kOverlay, GuideInstance::kDialogue}) AddScreen(name);
        RegisterScreens({GuideInstance::kOverlay, GuideInstance::kDialogue});
        SetRows({{GuideInstance::kOverlay, 1, false}, {GuideInstance::kDialogue, 1, false}});
        UsePack();
        // The recorders are set after InstallHooks, so they are the ones in force during a test.
        auto& h = store().hooks();
        // Puts every control at (100, 200, 5), which makes the expected hand and circle positions
        // offsets from that point.
        h.btnGuidePos = [](const GuideInstance::GoPtr&, std::int32_t) { return engine::Vector3{100.0f, 200.0f, 5.0f}; };
        h.moveHand = [this](const GuideInstance::GoPtr&, float rotate, const engine::Vector3& s, const engine::Vector3& e,
                            float cost, float wait) {
            calls.push_back("hand " + Num(rotate) + " (" + Num(s.x) + "," + Num(s.y) + "," + Num(s.z) + ") (" + Num(e.x) +
                            "," + Num(e.y) + "," + Num(e.z) + ") " + Num(cost) + " " + Num(wait));
        };
        h.moveCircle = [this](const GuideInstance::GoPtr&, const engine::Vector2& c, float r, float speed) {
            calls.push_back("circle (" + Num(c.x) + "," + Num(c.y) + ") " + Num(r) + " " + Num(speed));
        };
        h.showTitle = [this](const GuideInstance::GoPtr&, const std::string& key, float time, const engine::Vector3& p,
                             const engine::Vector2& o, bool control) {
            calls.push_back("title " + key + " " + Num(time) + " (" + Num(p.x) + "," + Num(p.y) + ") (" + Num(o.x) + "," +
                            Num(o.y) + ") " + (control ? "control" : "free"));
        };
        // The end callback is kept and not run, so a test decides when the dialogue is over by
        // calling dialogueDone.
        h.dialogueLess = [this](const GuideInstance::GoPtr&, std::int32_t group, std::function<void()> done) {
            calls.push_back("dialogue " + std::to_string(group));
            dialogueDone = std::move(done);
        };
    }
    static GuideInstance& store() { return GuideInstance::Instance(); }
    static std::string Num(float v) {
        char buf[32];
        // %g keeps six significant digits and drops trailing zeros: 90.0f is recorded as 90, and
        // positions such as 101.851 are rounded values.
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }

    // The returned reference holds until the next Add, which may move the vector's storage. Fill
    // in a row before adding another, or reach it later through rows.
    ExcelToProtobuf::Guide& Add(const StepRow& s) {
        rows.emplace_back();
        auto& row = rows.back();
        row.set_id(s.id);
        row.set_group(s.group);
        row.set_stage(s.stage);
        row.set_order(s.order);
        row.set_next_guide(s.next);
        row.set_delay(s.delay);
        return row;
    }
    // Writes the rows added so far (in that order) and initialises the store.
    void Write() {
        for (const auto& row : rows) AddRow("Table_Guide", tables_test::Entry(row.id(), row));
        store().Init();
    }
    // Group 1: stage 1 = 11, 12, 13; stage 2 = 21, 22; stage 3 = 31. Const 23 names step 11.
    void Chain() {
        // The fraction is cut off, not rounded: 11.9 names step 11, where rounding would give 12.
        AddConst(23, "first_guide", 11.9f);
        Add({11, 1, 1, 1, 12});
        Add({12, 1, 1, 2, 13});
        Add({13, 1, 1, 3, 21});
        Add({21, 1, 2, 1, 22});
        Add({22, 1, 2, 2, 31});
        Add({31, 1, 3, 1, 0});
        Write();
    }
    // The pairs are group and finished stage: {1, 2} says that stage 2 of group 1 is done.
    void Notice(std::vector<std::pair<std::int32_t, std::int32_t>> data) {
        msg::player::GuideNtf ntf;
        for (auto [g, s] : data) (*ntf.mutable_data())[g] = s;
        server->Inject(MsgCode::Msg_Player_GuideNtf, ntf);
    }
    std::vector<std::shared_ptr<const msg::player::FinishGuideReq>> Sent() const {
        return server->SentOf<msg::player::FinishGuideReq>(MsgCode::Msg_Player_FinishGuideReq);
    }

    std::vector<ExcelToProtobuf::Guide> rows;
    std::vector<std::string> calls;
    std::function<void()> dialogueDone;
};

TEST_F(GuideStoreTest, WithoutANoticeTheFirstStepIsConst23AndOpensOnce) {
    Chain();
    EXPECT_EQ(store().GetNewPlayerNowGuideId(), 11);
    EXPECT_TRUE(store().DoNewPlayerGuide());
    // Step 11 is already open, so a second call is refused and the current step stays as it is.
    EXPECT_FALSE(store().DoNewPlayerGuide());
    EXPECT_EQ(store().GetNewPlayerNowGuideId(), 11);
    // A notice without entries is not a finished guide; the start from Const 23 still holds.
    Notice({});
    EXPECT_EQ(store().GetNewPlayerNowGuideId(), 11);
}

TEST_F(GuideStoreTest, InitAgainLeavesTheSameStepTable) {
    Chain();
    const auto first = store().guideCfgMap;
    store().Init();
    store().Init();
    // Init has to rebuild the lists and not append to them. Appending would turn stage 1 into 11,
    // 12, 13, 11, 12, 13.
    EXPECT_EQ(store().guideCfgMap, first);
    EXPECT_EQ(first.at({1, 1}), (std::vector<std::int32_t>{11, 12, 13}));
}

TEST_F(GuideStoreTest, FinishingStepsReportsThemAndMovesAlongTheChain) {
    Chain();
    ASSERT_TRUE(store().DoNewPlayerGuide());
    store().FinishGuide(12);  // not the open step
    EXPECT_TRUE(Sent().empty());
    store().FinishGuide(11);
    store().FinishGuide(11);  // again: reported again
    ASSERT_EQ(Sent().size(), 2u);
    // The server is told the group, stage and order of the step; its id is not part of the
    // request.
    EXPECT_EQ(Sent()[0]->ShortDebugString(), "group: 1 stage: 1 order: 1");
    // Step 11 was reported twice, but the guide moved on once; a second move would have led to 13.
    EXPECT_EQ(store().GetNewPlayerNowGuideId(), 12);
    EXPECT_TRUE(store().DoNewPlayerGuide());
    store().FinishGuide(12);
    ASSERT_TRUE(store().DoNewPlayerGuide());
    store().FinishGuide(13);  // the stage's last
    // Four requests so far: step 11 twice, then 12 and 13.
    ASSERT_EQ(Sent().size(), 4u);
    EXPECT_TRUE(Sent()[3]->finishstage());
    EXPECT_EQ(store().guideFinishMap.at(1), 1);
    // Within the running stage a repeated finish was sent again. Now that stage 1 is in
    // guideFinishMap, the repeat is dropped and its steps can no longer be opened, so the count
    // stays at 4.
    store().FinishGuide(13);
    EXPECT_FALSE(store().OpenGuide(11));
    EXPECT_EQ(Sent().size(), 4u);
    // The next stage opens at its first step only.
    EXPECT_EQ(store().GetNewPlayerNowGuideId(), 21);
    // Stage 2 is not finished, yet step 22 is refused because its order is 2; 21 has to come
    // first.
    EXPECT_FALSE(store().OpenGuide(22));
    EXPECT_TRUE(store().DoNewPlayerGuide());
}

TEST_F(GuideStoreTest, ANoticeMarksStagesFinishedAndTheHighestStageOfGroupOneDecides) {
    Chain();
    // Group 2 has no rows here and its higher stage number must not count. Stage 2 of group 1 ends
    // with step 22, whose next_guide is 31.
    Notice({{1, 2}, {2, 5}});
    EXPECT_EQ(store().GetNewPlayerNowGuideId(), 31);  // Next_guide of stage 2's last step
    EXPECT_TRUE(store().DoNewPlayerGuide());
    store().FinishGuide(31);
    EXPECT_EQ(store().GetNewPlayerNowGuideId(), 0);  // Next_guide 0 ends the guide
}

TEST_F(GuideStoreTest, ALaterNoticeKeepsTheFirstFinishedStageButMovesTheCurrentStepOn) {
    Chain();
    Notice({{1, 1}});
    EXPECT_EQ(store().GetNewPlayerNowGuideId(), 21);
    Notice({{1, 2}});
    // guideFinishMap still says 1 although the current step was worked out from stage 2, so the
    // map does not tell the latest stage that was reported.
    EXPECT_EQ(store().guideFinishMap.at(1), 1);
    EXPECT_EQ(store().GetNewPlayerNowGuideId(), 31);
}

TEST_F(GuideStoreTest, ANoticeOfAStageTheTableDoesNotKnowLeavesTheFirstStepRefused) {
    Chain();
    Notice({{1, 9}});
    EXPECT_TRUE(store().guideNowMap.empty());
    // The id falls back to Const 23 while opening is refused. An id from GetNewPlayerNowGuideId is
    // therefore no promise that DoNewPlayerGuide will succeed.
    EXPECT_EQ(store().GetNewPlayerNowGuideId(), 11);
    EXPECT_FALSE(store().DoNewPlayerGuide());
}

TEST_F(GuideStoreTest, TheGmButtonClosesTheGuideForGood) {
    Chain();
    // Goes through the UI kit's hook, as the button does, and so covers the wiring as well as the
    // closing.
    ui::UIKitHooks::Current().closeNewPlayerGuide();
    EXPECT_EQ(store().GetNewPlayerNowGuideId(), 0);
    EXPECT_FALSE(store().DoNewPlayerGuide());
    // With the guide closed there is no current row, so code that asks for one has to expect null.
    EXPECT_EQ(store().GetGuideCfg(), nullptr);
}

TEST_F(GuideStoreTest, HandStepsMoveTheHandOrDrawACircleFromTheControl) {
    AddConst(23, "first_guide", 1.0f);
    auto& hand = Add({1, 1, 1, 1, 2});
    hand.set_sign_com(16003);
    hand.set_sign_angle(90.0f);
    hand.set_sign_spd(2.0f);
    hand.add_pos_start(10.0f);
    hand.add_pos_start(20.0f);
    hand.add_pos_end(-10.0f);  // one value: y 0
    Write();
    EXPECT_TRUE(store().IsHandMove());
    ASSERT_TRUE(store().DoNewPlayerGuide());
    // Lowered first so that the check after the frames can only pass if the hand step raised it.
    store().GuideJoystickTip = false;
    store().HandMove();
    EXPECT_TRUE(store().GuideUIMoveTip);
    Step(3);
    ASSERT_EQ(calls.size(), 1u);
    // Table offsets are scaled by about 0.1851 and added to the control's point: 10 and 20 give
    // 101.851 and 203.702, and -10 gives 98.149. The missing end y counts as 0 and stays at 200.
    // Angle 90 and speed 2 are passed on unscaled.
    EXPECT_EQ(calls[0], "hand 90 (101.851,203.702,5) (98.149,200,5) 2 4.5");
    EXPECT_TRUE(store().GuideJoystickTip);

    rows[0].set_sign_com(7);
    rows[0].set_radius(3.0f);
    // The table is written anew but Init is not called again, so this also shows that HandMove
    // reads the row when it is called and not from a copy made by Init.
    tables->assets.erase("Table_Guide");
    for (const auto& row : rows) AddRow("Table_Guide", tables_test::Entry(row.id(), row));
    calls.clear();
    store().HandMove();
    Step(3);
    ASSERT_EQ(calls.size(), 1u);
    // The circle takes the hand's start point as its centre. The radius stays at 3, not scaled as
    // the offsets are, and the end point plays no part.
    EXPECT_EQ(calls[0], "circle (101.851,203.702) 3 2");
}

TEST_F(GuideStoreTest, TalksShowATitleOrTheFirstDialogueGroup) {
    AddConst(23, "first_guide", 1.0f);
    auto& title = Add({1, 1, 1, 1, 0});
    title.set_desc("5");
    title.set_desc_time(2.0f);
    title.add_desc_pos(3.0f);
    Write();
    ExcelToProtobuf::Dialog line;
    line.set_id(1);
    line.set_group(1);
    line.set_order(1);
    AddRow("Table_Dialog", tables_test::Entry(1, line));
    Listen(core::GuideArenaPlayerTalkSet);

    store().UITalk(2, true);
    Step(3);
    ASSERT_EQ(calls.size(), 1u);
    // Desc 5 and desc_time 2 come first, and the single desc_pos value 3 becomes the offset (3, 0)
    // with y filled in as 0. The true passed to UITalk appears as control.
    EXPECT_EQ(calls[0], "title 5 2 (0,0) (3,0) control");

    calls.clear();
    store().GuideSetTalkTip = false;
    store().UITalk(1, false);
    Step(3);
    ASSERT_EQ(calls, std::vector<std::string>{"dialogue 1"});  // group 1 whatever Desc says
    ASSERT_TRUE(dialogueDone);
    dialogueDone();
    // The flag is raised for 31039, whose step-finishing handler lowers it again.
    EXPECT_FALSE(store().GuideSetTalkTip);
    // The flag ends as it began, so the recorded event is what proves that the end of the dialogue
    // was announced.
    EXPECT_EQ(events, std::vector<std::string>{"31039"});

    calls.clear();
    store().ShowDialogue(5, [] {});  // no line of Order 1 in group 5
    Step(3);
    EXPECT_TRUE(calls.empty());
}

TEST_F(GuideStoreTest, AHostedDialogueStepPlaysTheGroupItsDescNamesWhenItIsANumber) {
    AddConst(23, "first_guide", 1.0f);
    auto& word = Add({1, 1, 1, 1, 2});
    word.set_desc_type(1);
    // Not a number as a whole, so no group is played; the 5 inside it must not be picked out.
    word.set_desc("x5");
    auto& number = Add({2, 1, 1, 2, 0});
    number.set_desc_type(1);
    number.set_desc("5");
    Write();
    ExcelToProtobuf::Dialog line;
    line.set_id(1);
    line.set_group(5);
    line.set_order(1);
    AddRow("Table_Dialog", tables_test::Entry(1, line));
    store().HostDialogueStep();
    Step(3);
    EXPECT_TRUE(calls.empty());
    // Step 1 finishes here without a DoNewPlayerGuide call in this test. The group played next is
    // the one from step 2's desc, which shows that the guide moved on.
    store().FinishGuide(1);
    store().HostDialogueStep();
    Step(3);
    EXPECT_EQ(calls, std::vector<std::string>{"dialogue 5"});
    ASSERT_TRUE(dialogueDone);
    dialogueDone();
    EXPECT_FALSE(store().GuideSetTalkTip);  // raised, then lowered by the step-finishing handler
}

TEST_F(GuideStoreTest, ControlsAreShownOrHiddenOnlyWhenEveryPathIsFound) {
    AddConst(23, "first_guide", 1.0f);
    auto& show = Add({1, 1, 1, 1, 0});
    show.add_show_com(1);
    show.add_show_com(2);
    // Status 2 hides the listed controls: both objects start out active and are inactive after
    // DoShowUI.
    show.set_show_status(2);
    Write();
    auto a = engine::GameObject::Create("CtrlA");
    auto b = engine::GameObject::Create("CtrlB");
    for (auto [id, path] : {std::pair{1, "CtrlA"}, std::pair{2, "CtrlB"}, std::pair{3, "Missing"}}) {
        ExcelToProtobuf::Guide_button_path row;
        row.set_id(id);
        row.set_path(path);
        AddRow("Table_Guide_button_path", tables_test::Entry(id, row));
    }
    EXPECT_TRUE(store().IsUIControl());
    store().DoShowUI();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    a->SetActive(true);
    b->SetActive(true);
    // Two ways to fail: id 3 has a row whose path matches no object, and id 404 has no row. Either
    // one voids the whole result, even though CtrlA and CtrlB are there to be found.
    EXPECT_FALSE(store().ShowBtnByPath({1, 3, 2}).has_value());
    EXPECT_FALSE(store().ShowBtnByPath({1, 404}).has_value());
    ASSERT_TRUE(store().ShowBtnByPath({2, 1}).has_value());
    // Results follow the order of the ids asked for, not the table's, so id 2 puts CtrlB first.
    EXPECT_EQ(store().ShowBtnByPath({2, 1})->at(0), b);
}

TEST_F(GuideStoreTest, TheButtonGuideRunsOnlyWhenTheLocatorIsReady) {
    bool ready = false;
    std::vector<std::int32_t> shown;
    auto& h = store().hooks();
    // These hooks refer to locals of this test, so they are good only while it runs.
    h.readyToGoto = [&ready] { return ready; };
    h.clearReadyToGoto = [&ready] { ready = false; };
    h.showBtnGuide = [&shown](const std::vector<std::int32_t>& ids) { shown = ids; };
    store().ShowGuide_Btn(4, 0, 5, 0, 0, 6);
    EXPECT_TRUE(shown.empty());
    ready = true;
    store().ShowGuide_Btn(4, 0, 5, 0, 0, 6);
    // Zeros are empty places and are left out: 4, 0, 5, 0, 0, 6 becomes 4, 5, 6.
    EXPECT_EQ(shown, (std::vector<std::int32_t>{4, 5, 6}));
    // Running the chain uses up the readiness, so another goto has to raise it before a chain can
    // run again.
    EXPECT_FALSE(ready);
}

TEST_F(GuideStoreTest, ADelayedFinishFinishesTheStepCurrentWhenTheTimerFires) {
    AddConst(23, "first_guide", 11.0f);
    Add({11, 1, 1, 1, 12, 0.5f});
    Add({12, 1, 1, 2, 0});
    Write();
    ASSERT_TRUE(store().DoNewPlayerGuide());
    store().FinishGuideAfterDelay();
    EXPECT_TRUE(Sent().empty());
    // Enough frames to outlast the 0.5 delay of step 11. Exactly one request may come out of them.
    for (int i = 0; i < 40; ++i) Step();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0]->order(), 1);
    // A reset before the timer fires: the callback finds no store and does nothing.
    ASSERT_TRUE(store().DoNewPlayerGuide());
    rows.clear();
    store().FinishGuideAfterDelay();
    platform::StateRegistry::ResetAll();
    // No check follows the loop; getting through these frames without touching the old store is
    // the test.
    for (int i = 0; i < 40; ++i) Step();
}

}  // namespace

namespace {

TEST_F(GuideStoreTest, ArenaQueriesReadTheCurrentStep) {
    features::ArenaInstance::Instance().SetArenaLevel(1);
    features::ArenaInstance::Instance().SetArenaStage(1);
    AddConst(23, "first_guide", 11);
    auto& step = Add({11, 1, 1, 1, 12});
    step.set_type(2);
    step.add_player_pos(50);
    step.add_player_pos(10);
    step.add_player_pos(60);
    step.set_circle_zoom(0);
    Add({12, 1, 1, 2, 0}).add_player_pos(1);  // a position of one value counts as unset
    Write();
    EXPECT_EQ(store().GetPlayerArenaPos(), (std::array<float, 3>{50, 10, 60}));
    EXPECT_FALSE(store().GuideInArena());  // the arena's guide has not started
    store().SetArenaGuideStart();
    EXPECT_TRUE(store().GuideInArena());
    // The step's Circle_zoom counts at level 1 stage 1, where 0 keeps the range from shrinking. At
    // stage 2 the same step gives true.
    EXPECT_FALSE(store().IsOpenReduceRange());  // level 1 stage 1, Circle_zoom 0
    features::ArenaInstance::Instance().SetArenaStage(2);
    EXPECT_TRUE(store().IsOpenReduceRange());  // elsewhere always

    ASSERT_TRUE(store().DoNewPlayerGuide());
    store().FinishGuide(11);
    engine::FrameLoop::Instance().StepFrames(2);
    ASSERT_EQ(store().GetNewPlayerNowGuideId(), 12);
    // Step 12 has the single value 1, which gives the zero point and not (1, 0, 0).
    EXPECT_EQ(store().GetPlayerArenaPos(), (std::array<float, 3>{0, 0, 0}));
    // SetArenaGuideStart is still in effect, but step 12 has no type 2, and both are needed.
    EXPECT_FALSE(store().GuideInArena());  // not an arena step
    features::ArenaInstance::Instance().SetArenaStage(1);
    // Step 12 leaves Circle_zoom at 0, so back at stage 1 the answer is no again.
    EXPECT_FALSE(store().IsOpenReduceRange());
}

}  // namespace

namespace {

TEST_F(GuideStoreTest, ArenaStepColumnsAndTheirDefaults) {
    AddConst(23, "first_guide", 11);
    auto& step = Add({11, 1, 1, 1, 12});
    step.set_type(2);
    step.set_wall(1);
    for (float v : {1.0f, 2.0f, 3.0f}) step.add_wall_pos_start(v);
    for (float v : {4.0f, 5.0f, 6.0f}) step.add_wall_pos_end(v);
    step.set_time_count(1);
    step.set_circle_zoom(2);
    step.set_enemy_type(3);
    for (float v : {7.0f, 8.0f, 9.0f}) step.add_soldier_pos(v);
    // Wall 1 on step 11 opens the wall and 2 here closes it; IsOpenWall and IsCloseMoveLimitPos
    // read the same column.
    Add({12, 1, 1, 2, 0}).set_wall(2);
    Write();

    engine::Vector3 lo, hi;
    store().GetMoveLimitPos(lo, hi);
    EXPECT_EQ(lo, engine::Vector3(1, 2, 3));
    EXPECT_EQ(hi, engine::Vector3(4, 5, 6));
    EXPECT_TRUE(store().IsOpenWall());
    EXPECT_FALSE(store().IsCloseMoveLimitPos());
    EXPECT_TRUE(store().IsOpenTimeCount());  // Time_count 1 latches the countdown on
    EXPECT_TRUE(store().IsCheckOpenTimeCount());
    EXPECT_TRUE(store().IsCheckReduceRange());
    EXPECT_EQ(store().CreateEnemyPos(), 3);
    EXPECT_EQ(store().CreateSoldiersPos(), engine::Vector3(7, 8, 9));

    // Step 12: a close-wall step without other columns; the latched countdown stays on.
    ASSERT_TRUE(store().DoNewPlayerGuide());
    store().FinishGuide(11);
    Step(2);
    ASSERT_EQ(store().GetNewPlayerNowGuideId(), 12);
    store().GetMoveLimitPos(lo, hi);
    // lo still held (1, 2, 3) from step 11, so zeros show that a step without the columns
    // overwrites the arguments and does not leave them alone.
    EXPECT_EQ(lo, engine::Vector3(0, 0, 0));
    EXPECT_FALSE(store().IsOpenWall());
    EXPECT_TRUE(store().IsCloseMoveLimitPos());
    // IsOpenTimeCount keeps what step 11 set, while IsCheckOpenTimeCount looks at the current row,
    // where Time_count is unset.
    EXPECT_TRUE(store().IsOpenTimeCount());
    EXPECT_FALSE(store().IsCheckOpenTimeCount());
    EXPECT_FALSE(store().IsCheckReduceRange());
    EXPECT_EQ(store().CreateEnemyPos(), 0);
}

// A point column holding a NaN or an infinity counts as unset, as a list of the wrong length does:
// the troop starts at a born point, no wall box, no soldier point.
TEST_F(GuideStoreTest, APointColumnWithANonFiniteValueCountsAsUnset) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    AddConst(23, "first_guide", 11);
    auto& step = Add({11, 1, 1, 1, 0});
    step.set_type(2);
    step.set_wall(1);
    // The bad value sits in the middle here, last in the wall end and first in the soldier point,
    // so a check of one axis alone would not pass. The point is dropped whole: (1, NaN, 3) becomes
    // (0, 0, 0).
    for (float v : {1.0f, nan, 3.0f}) step.add_player_pos(v);
    for (float v : {1.0f, 2.0f, 3.0f}) step.add_wall_pos_start(v);
    for (float v : {4.0f, 5.0f, inf}) step.add_wall_pos_end(v);
    for (float v : {-inf, 8.0f, 9.0f}) step.add_soldier_pos(v);
    Write();
    EXPECT_EQ(store().GetPlayerArenaPos(), (std::array<float, 3>{0, 0, 0}));
    // Filled with nines so that the zeros below must have been written by the call.
    engine::Vector3 lo(9, 9, 9), hi(9, 9, 9);
    store().GetMoveLimitPos(lo, hi);
    // The wall start is finite in the table, but a box needs both corners, so the infinity in the
    // end clears the start too.
    EXPECT_EQ(lo, engine::Vector3(0, 0, 0));
    EXPECT_EQ(hi, engine::Vector3(0, 0, 0));
    EXPECT_EQ(store().CreateSoldiersPos(), engine::Vector3(0, 0, 0));
}

// The point is fixed by distance and angle; nothing here is random. With the troop at (10, 4, 20)
// facing +z, angle a gives x = 10 + 5 cos a and z = 20 + 5 sin a, so 90 lands on (10, 4, 25). The
// height is kept.
TEST_F(GuideStoreTest, GenerateRandomPointTurnsFromTheRightTowardTheFacing) {
    auto go = engine::GameObject::Create("troop");
    go->transform()->SetPosition(engine::Vector3(10, 4, 20));
    const struct {
        float angle;
        engine::Vector3 expected;
    } cases[] = {{0, {15, 4, 20}}, {90, {10, 4, 25}}, {180, {5, 4, 20}}, {270, {10, 4, 15}}};
    for (const auto& c : cases) {
        const auto p = GuideInstance::GenerateRandomPoint(go, 5, c.angle);
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(p[axis], c.expected[axis], 1e-4f) << c.angle;
    }
    // Facing +x: straight ahead is +x, the right is -z.
    go->transform()->LookAt(engine::Vector3(100, 4, 20));
    const auto ahead = GuideInstance::GenerateRandomPoint(go, 5, 90);
    EXPECT_NEAR(ahead.x, 15, 1e-3f);
    EXPECT_FLOAT_EQ(ahead.y, 4);
    // The angle is measured from the troop's own right, not the world's: z goes from 20 to 15
    // where the unturned troop moved along x.
    const auto right = GuideInstance::GenerateRandomPoint(go, 5, 0);
    EXPECT_NEAR(right.z, 15, 1e-3f);
}

TEST_F(GuideStoreTest, ArenaStepEventsFinishTheStepOncePerRaisedFlag) {
    AddConst(23, "first_guide", 11);
    Add({11, 1, 1, 1, 12});
    Add({12, 1, 1, 2, 13});
    Add({13, 1, 1, 3, 14}).set_kill_enemy(true);
    // The setter chained onto Add returns nothing, so the row's second column is set through rows.
    rows.back().set_enemy_type(2);
    Add({14, 1, 1, 4, 0});
    Write();
    auto& bus = core::EventManager::Instance();
    const auto now = [] { return store().GetNewPlayerNowGuideId(); };

    ASSERT_TRUE(store().DoNewPlayerGuide());
    bus.Publish(core::GuideArenaWallSet);  // finishes 11 and arms the close-wall event
    Step(2);
    EXPECT_EQ(now(), 12);
    EXPECT_FALSE(store().GuideSetArenaWallTip);
    EXPECT_TRUE(store().GuideSetArenaCloseWallTip);
    // Step 12 is opened before the repeated event, so that the lowered flag, and not an unopened
    // step, is what holds the guide back.
    ASSERT_TRUE(store().DoNewPlayerGuide());
    bus.Publish(core::GuideArenaWallSet);  // lowered: nothing
    Step(2);
    EXPECT_EQ(now(), 12);
    bus.Publish(core::GuideArenaCloseWallSet);
    Step(2);
    EXPECT_EQ(now(), 13);
    // The close-wall event arms the wall event again, so the two take turns through the steps.
    EXPECT_TRUE(store().GuideSetArenaWallTip);

    // Step 13 ends when its last listed enemy dies.
    ASSERT_TRUE(store().DoNewPlayerGuide());
    // The objects are null because the count works on the ids. Id 9 changes nothing, 5 leaves one
    // enemy, and 6 empties the list and finishes step 13.
    store().enemyIds = {{5, nullptr}, {6, nullptr}};
    store().GuideSetEnmeyTip = false;
    store().ReduceEnemyNum(9);  // not listed
    store().ReduceEnemyNum(5);
    Step(2);
    EXPECT_EQ(now(), 13);
    store().ReduceEnemyNum(6);
    Step(2);
    EXPECT_EQ(now(), 14);
    EXPECT_TRUE(store().enemyIds.empty());

    // A taken guided soldier loses its arrow.
    auto arrow = engine::GameObject::Create("arrow");
    store().soldierIds = {{3, arrow}};
    // Soldier 4 is not in the list, so the arrow of soldier 3 has to survive this call.
    store().CheckArrow(4);
    EXPECT_TRUE(arrow->IsAlive());
    store().CheckArrow(3);
    EXPECT_FALSE(arrow->IsAlive());
    EXPECT_TRUE(store().soldierIds.empty());
}

}  // namespace
