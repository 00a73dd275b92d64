/*
 * Drives the dialogue screen with table rows, task state and server events that each test supplies
 * itself. A test adds its lines and choices, writes offers and running tasks straight into
 * TaskInstance, and opens the screen through GuideInstance with Talk or Guide. That state has to
 * stand before the opening, because the screen picks its first group and its task then. Frames are
 * stepped until a line is measured or revealed, after which Tap and Take press the screen's
 * buttons. Results are read from the screen's fields and from the requests the fake server
 * recorded; tests that open several screens close each one and step a frame before the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/state/GameInstance.h"
#include "app/state/WorldObject.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/tasks/GuideInstance.h"
#include "features/tasks/TaskInstance.h"
#include "features/tasks/ui/TasksUiHooks.h"
#include "features/tasks/ui/UIGuide_Dialogue.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "protocol/MsgCode.h"
#include "protocol/battle.pb.h"
#include "protocol/map.pb.h"
#include "protocol/task.pb.h"
#include "tables/city/City.pb.h"
#include "tables/combat/Hero.pb.h"
#include "tables/task/Choice.pb.h"
#include "tables/task/Dialog.pb.h"
#include "tables/task/Npc.pb.h"
#include "tables/task/Npc_task.pb.h"
#include "tests/features/tasks_ui/TasksUiFixture.h"
#include "ui/UIMain.h"

namespace {

using features::TaskInstance;
using features::tasks::UIGuide_Dialogue;
using Code = msg::MsgCode;

// The NPC row is found by the negated troop id: troop -7 speaks as row 7.
constexpr std::int64_t kNpc = -7;

// A world troop that records the position reports asked of it.
struct Troop : app::WorldTroop {
    int moves = 0;
    // Starts as true so that a false read later must have come from a call.
    bool lastStop = true;
    void SendMovePB(bool isStop) override {
        ++moves;
        lastStop = isStop;
    }
};

// One row of the dialogue table. Lines that share a group are shown by rising order, starting at
// order 1. The id also names the text key, so lines of one test need different ids.
struct Line {
    std::int32_t id;
    std::int32_t group;
    std::int32_t order;
    std::string text;
    std::vector<std::int32_t> choices = {};
    // The NPC row whose portrait the line shows; 0 leaves the portrait to the NPC being talked to.
    std::int32_t npcLimit = 0;
    // Picks the portrait's place: 1 shows mRoleImg1, while a line left at 0 shows mRoleImg2.
    std::int32_t npcPos = 0;
};

class DialogueTest : public tasksui::TasksUiFixture {
protected:
    void SetUp() override {
        TasksUiFixture::SetUp();
        // The hand-in test ends with this screen open.
        AddTemplate("UIReward", Shipped("UIReward"));
        UsePack();
        AddNpc(7, 1, "npc_name_7", 1102, "portrait_npc_7");
        AddNpc(3, 1, "npc_name_3", 1101, "portrait_npc_3");
        // Type 5 sets this row apart from the two above: troop -8 opens with the captive group
        // 2004 whatever the kingdoms are.
        AddNpc(8, 5, "npc_name_8", 1102, "portrait_npc_8");
        AddHero(1101, "hero_1101");
        AddHero(1102, "hero_1102");
        Keys({"npc_name_7", "npc_name_3", "npc_name_8", "task_21", "task_22"});
        // The second argument is the task type, which decides the choices on offer: type 1 asks
        // for an item and type 2 for a captive. The third is the group shown when the task is new
        // to the player, 6100 here.
        AddTask(21, 1, 6100, "task_21", {{5, 500}}, 1001001);  // an item the player does not hold
        AddTask(22, 2, 6200, "task_22", {{1, 20}});
        AddTask(23, 3, 6300, "task_23", {});
        // The hook reads the member when it is called, so a test can set roll at any time before
        // it takes the choice.
        features::tasks::TasksUiHooks::Current().dialogueRoll = [this] { return roll; };
    }

    void AddLines(const std::vector<Line>& lines) {
        for (const auto& l : lines) {
            ExcelToProtobuf::Dialog row;
            row.set_id(l.id);
            row.set_group(l.group);
            row.set_order(l.order);
            const std::string key = "line_" + std::to_string(l.id);
            row.set_desc(key);
            AddText(key, l.text);
            for (auto c : l.choices) row.add_choice(c);
            row.set_npc_limit(l.npcLimit);
            row.set_npc_pos(l.npcPos);
            AddRow("Table_Dialog", tables_test::Entry(l.id, row));
        }
    }
    // The text equals its key, so a button can be checked against "choice_32". For triggers 6 and
    // 7 the order also selects the action: trigger 7 with order 1 attacks, with order 7 it shows
    // group 1103. The success groups say where a trigger 0 choice leads, and an empty list closes
    // the screen. The weight sets the limit for the trace roll.
    void AddChoice(std::int32_t id, std::int32_t trigger, std::int32_t order = 0, std::vector<std::int32_t> success = {},
                   std::int32_t weight = 0) {
        ExcelToProtobuf::Choice row;
        row.set_id(id);
        row.set_triger_type(trigger);
        row.set_order(order);
        row.set_weight(weight);
        const std::string key = "choice_" + std::to_string(id);
        row.set_desc(key);
        AddText(key, key);
        for (auto g : success) row.add_success_dialog(g);
        AddRow("Table_Choice", tables_test::Entry(id, row));
    }
    // Two images can come from one NPC: the hero row named by major_id gives the portrait while
    // the NPC itself is talked to, and the row's own image is used when a line names the NPC as
    // its speaker.
    void AddNpc(std::int32_t id, std::int32_t type, const std::string& name, std::int32_t hero, const std::string& image) {
        ExcelToProtobuf::Npc row;
        row.set_id(id);
        row.set_type(type);
        row.set_name(name);
        row.set_major_id(hero);
        row.set_image(image);
        AddRow("Table_Npc", tables_test::Entry(id, row));
    }
    void AddHero(std::int32_t id, const std::string& image) {
        ExcelToProtobuf::Hero row;
        row.set_id(id);
        row.set_iamge(image);
        AddRow("Table_Hero", tables_test::Entry(id, row));
    }
    // A needItem of 0 leaves the task without a requirement; otherwise one piece of that item is
    // required.
    void AddTask(std::int32_t id, std::int32_t type, std::int32_t claim, const std::string& name,
                 std::vector<std::pair<std::int32_t, std::int32_t>> rewards, std::int32_t needItem = 0) {
        ExcelToProtobuf::Npc_task row;
        row.set_id(id);
        row.set_type(type);
        row.set_claim_dialog(claim);
        row.set_name(name);
        for (auto [item, count] : rewards) {
            auto* r = row.add_reward();
            r->set_id(item);
            r->set_count(count);
        }
        if (needItem != 0) {
            auto* r = row.add_require();
            r->set_id(needItem);
            r->set_count(1);
        }
        AddRow("Table_Npc_task", tables_test::Entry(id, row));
    }

    // The NPC offers `taskId` (0: an offer without a task).
    static void Offer(std::int64_t npc, std::int32_t taskId) {
        auto n = std::make_shared<msg::map::NpcTaskNtf>();
        n->set_spriteid(npc);
        n->set_taskid(taskId);
        // Replaces an earlier offer of the same NPC and leaves those of other NPCs in place.
        TaskInstance::Instance().DicNpcTask[npc] = n;
    }
    // One accepted task. The target matters for captive tasks, which count as done when the own
    // troop holds that target as a captive.
    struct Running {
        std::int64_t npc;
        std::int32_t task;
        std::int64_t target = 0;
    };
    // Replaces the whole list, so Run({}) leaves no running task.
    static void Run(const std::vector<Running>& running) {
        auto list = std::make_shared<msg::task::DelegationTaskListInfo>();
        for (const auto& r : running) {
            auto* t = list->add_runningtasks();
            t->set_receivenpctroopid(r.npc);
            t->set_npctaskid(r.task);
            t->set_targettroopid(r.target);
        }
        TaskInstance::Instance().SetPlayerDelegationTaskListInfo(list);
    }

    // "Raider" shows up as the speaker only when no NPC row fits the id. Kingdom 0 makes the troop
    // neutral, so a default troop opens with group 2002.
    std::shared_ptr<Troop> MakeTroop(std::int64_t id = kNpc, std::int32_t kingdom = 0) {
        auto t = std::make_shared<Troop>();
        t->id = id;
        t->kingdom_id = kingdom;
        t->name = "Raider";
        return t;
    }

    // Talks to the troop through the guide store, as the world HUD's talk does.
    std::shared_ptr<UIGuide_Dialogue> Talk(const std::shared_ptr<Troop>& troop) {
        features::GuideInstance::Instance().ShowGuide_Dialogue(troop);
        // The screen is looked up after a frame has run, and the result is null if none is open by
        // then.
        Step();
        return Screen();
    }
    // Opens a group without a troop. The callback counts its calls, which tells a completed
    // dialogue from one that was merely closed.
    std::shared_ptr<UIGuide_Dialogue> Guide(std::int32_t group) {
        features::GuideInstance::Instance().ShowDialogue(group, [this] { ++completions; });
        Step();
        return Screen();
    }
    static std::shared_ptr<UIGuide_Dialogue> Screen() {
        auto go = app::UIManager::Instance().FindOpen(UIGuide_Dialogue::kName);
        return engine::Alive(go) ? go->GetComponent<UIGuide_Dialogue>() : nullptr;
    }
    static std::shared_ptr<engine::GameObject> Root(const std::shared_ptr<UIGuide_Dialogue>& s) {
        return s ? s->gameObject() : nullptr;
    }

    // Steps frames until `done` holds (at most 20 s); the seconds it took.
    static double StepUntil(const std::function<bool()>& done) {
        // 1200 frames at 60 a second make the 20 s limit. Running into it adds a failure but does
        // not end the test, so the caller goes on with the time returned.
        int frames = 0;
        while (!done() && frames < 1200) {
            Step();
            ++frames;
        }
        EXPECT_TRUE(done());
        return frames / 60.0;
    }
    // TargetGaLine is set once the line has been measured. Line count and targets are to be read
    // after that, and a tap before it is ignored.
    static double UntilMeasured(const std::shared_ptr<UIGuide_Dialogue>& s) {
        return StepUntil([s] { return s->TargetGaLine != nullptr; });
    }
    static double UntilRevealed(const std::shared_ptr<UIGuide_Dialogue>& s) {
        return StepUntil([s] { return s->IsShowDescFinish; });
    }
    // How far the last text line still has to sweep. The screen weighs a tap by this distance:
    // above 50 the tap only completes the reveal, nearer the end it also goes on.
    static float Distance(const std::shared_ptr<UIGuide_Dialogue>& s) {
        return std::fabs(s->RevealValue(s->DescLineCount) - s->RevealTarget(s->DescLineCount));
    }
    static float Scale(const std::shared_ptr<engine::GameObject>& go) { return go->transform()->localScale().x; }
    static void Tap(const std::shared_ptr<UIGuide_Dialogue>& s) { Click(Root(s), "Root/mButton"); }

    // The choice ids on show, in order.
    static std::vector<std::int32_t> Choices(const std::shared_ptr<UIGuide_Dialogue>& s) {
        std::vector<std::int32_t> ids;
        // Each copy's first child carries the choice id as its name. Copies that are destroyed or
        // have no child yet are passed over.
        for (const auto& copy : s->ListChoise) {
            if (engine::Alive(copy) && copy->transform()->childCount() > 0) {
                ids.push_back(std::stoi(copy->transform()->GetChild(0)->gameObject()->GetName()));
            }
        }
        return ids;
    }
    // Returns straight after the click, because a click can rebuild the list or close the screen
    // while the loop is still walking that list. An id that is not listed is recorded as a
    // failure.
    static void Take(const std::shared_ptr<UIGuide_Dialogue>& s, std::int32_t id) {
        for (const auto& copy : s->ListChoise) {
            if (auto b = Get<engine::Button>(copy, std::to_string(id))) {
                b->Click();
                return;
            }
        }
        ADD_FAILURE() << "no choice " << id;
    }
    // The NPC ids of the finish requests recorded since the last ClearSent, so comparing with a
    // list of one also shows that the request went out just once.
    std::vector<std::int64_t> Finishes() const {
        std::vector<std::int64_t> ids;
        for (const auto& m : server->SentOf<msg::map::FinishNpcDialogReq>(Code::Msg_Map_FinishNpcDialogReq)) ids.push_back(m->npcspriteid());
        return ids;
    }

    std::int32_t roll = 0;
    // Adds up over a whole test; later checks expect the running total.
    int completions = 0;
};

TEST_F(DialogueTest, TheSweepOfTheLastTextLineFollowsItsLength) {
    struct Case {
        std::string text;
        std::int32_t lines;
        // The values fit 0.5 s plus 1/17 s for each character on the last line, counting at most
        // 30. Ten characters give 0.5 + 0.588 = 1.0882 s, and both 30 and 45 give 2.2647 s.
        float lastDuration;  // of the last text line, after its start delay
        // From 2 up to 30 characters the values fit 1050 - 625/17 per character: 10 characters
        // give 1050 - 367.65 = 682.35. A last line of one character or none sweeps fully, to -200.
        float lastTarget;
        std::int32_t lastLine;
    };
    // Three bytes in UTF-8 but one character on screen. It takes the room of two narrow ones, so a
    // text line holds 25 of them instead of 50.
    const std::string wide = "\xe4\xb8\x80";  // one wide-script character
    std::string wide26;
    for (int i = 0; i < 26; ++i) wide26 += wide;
    const std::vector<Case> cases = {
        {std::string(45, 'a'), 1, 2.2647f, -52.94f, 1},   // 30 or more characters
        {std::string(30, 'a'), 1, 2.2647f, -52.94f, 1},
        {"ab", 1, 0.6176f, 976.47f, 1},
        {"a", 1, 0.5588f, -200.0f, 1},
        {"", 1, 0.5f, -200.0f, 1},
        {std::string(60, 'a'), 2, 1.0882f, 682.35f, 2},    // 50 + 10
        {wide26, 2, 0.5588f, -200.0f, 2},                  // 25 + 1
        {std::string(250, 'a'), 4, 2.5f, -200.0f, 4},      // five text lines: all sweep fully
    };
    std::int32_t group = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        // Gives each case a group and a line id of its own, from 101 on.
        ++group;
        AddLines({{group, group, 1, c.text}});
        auto s = Guide(group);
        ASSERT_NE(s, nullptr);
        UntilMeasured(s);
        EXPECT_EQ(s->DescLineCount, c.lines);
        // All four rows are checked, also those the text does not reach: they stay inactive with a
        // full target of -200, and at this moment no row has left its start at 1100.
        for (std::int32_t k = 1; k <= 4; ++k) {
            EXPECT_NEAR(s->RevealTarget(k), k == c.lastLine ? c.lastTarget : -200.0f, 0.01f) << k;
            EXPECT_FLOAT_EQ(s->RevealValue(k), 1100.0f);
            EXPECT_EQ(ActiveAt(Root(s), "Root/mTalk/mLine" + std::to_string(k)), k <= c.lines) << k;
        }
        const double took = UntilRevealed(s);
        // Each text line starts 1.6 s after the one before. Sixty characters take 1.6 + 1.0882 =
        // 2.69 s; four full lines take 3 x 1.6 + 2.5 = 7.3 s. The tolerance is two and a half
        // frames.
        const double expected = (c.lines == 4 ? 2.5 + 4.8 : 1.6 * (c.lastLine - 1) + c.lastDuration);
        EXPECT_NEAR(took, expected, 2.5 / 60.0);
        EXPECT_FLOAT_EQ(s->RevealValue(c.lastLine), s->RevealTarget(c.lastLine));
        app::UIManager::Instance().CloseUI(UIGuide_Dialogue::kName);
        Step();
    }
}

TEST_F(DialogueTest, TwoTextLinesSweepOneAfterTheOtherBehindTheirClippingEdges) {
    AddLines({{1, 101, 1, std::string(60, 'a')}});
    auto s = Guide(101);
    UntilMeasured(s);
    Seconds(1.0f);
    // Line 1 runs from 1100 to -200 over 2.5 s; line 2 waits for 1.6 s.
    EXPECT_NEAR(s->RevealValue(1), 1100.0f - 1300.0f * 1.0f / 2.5f, 15.0f);
    EXPECT_FLOAT_EQ(s->RevealValue(2), 1100.0f);
    auto edge1 = Get<engine::RectTransform>(Root(s), "Root/mTalk/mLine1");
    auto edge2 = Get<engine::RectTransform>(Root(s), "Root/mTalk/mLine2");
    // The edge follows once a frame, before the frame's tween step.
    EXPECT_NEAR(UIGuide_Dialogue::OffsetMax(*edge1).x, -s->RevealValue(1), 1300.0f / 2.5f / 60.0f + 0.01f);
    // Only the right edge moves. Top and bottom stay 40 units apart in both rows (50.4 and 10.4,
    // 10.6 and -29.4), so each sweep uncovers its own text line alone.
    EXPECT_NEAR(UIGuide_Dialogue::OffsetMax(*edge1).y, 50.4f, 0.01f);
    EXPECT_NEAR(UIGuide_Dialogue::OffsetMin(*edge1).x, -378.0f, 0.01f);
    EXPECT_NEAR(UIGuide_Dialogue::OffsetMin(*edge1).y, 10.4f, 0.01f);
    EXPECT_NEAR(UIGuide_Dialogue::OffsetMax(*edge2).x, -1100.0f, 0.01f);
    EXPECT_NEAR(UIGuide_Dialogue::OffsetMax(*edge2).y, 10.6f, 0.01f);
    EXPECT_NEAR(UIGuide_Dialogue::OffsetMin(*edge2).y, -29.4f, 0.01f);
    Seconds(1.0f);
    EXPECT_LT(s->RevealValue(2), 1100.0f);
    EXPECT_FALSE(s->IsShowDescFinish);
    UntilRevealed(s);
    // The right edge holds the negated sweep value, so it comes to rest at minus the target of
    // 682.35.
    EXPECT_NEAR(UIGuide_Dialogue::OffsetMax(*edge2).x, -682.35f, 0.05f);
}

TEST_F(DialogueTest, ATapFarFromTheEndOnlyCompletesTheRevealOneNearItGoesOn) {
    AddLines({{1, 101, 1, std::string(30, 'a')}, {2, 101, 2, "next"}});
    // The line sweeps about 8.5 units a frame. The first distance below 65 is therefore still
    // above 56, on the far side of the limit of 50, while the first one below 45 is on the near
    // side.
    for (const float near : {65.0f, 45.0f}) {
        SCOPED_TRACE(near);
        auto s = Guide(101);
        // A tap before the line is measured has nothing to compare with: it is ignored.
        Tap(s);
        EXPECT_EQ(s->NowDialog->order(), 1);
        EXPECT_FALSE(s->IsShowDescFinish);
        UntilMeasured(s);
        StepUntil([&] { return Distance(s) < near; });
        // Read before the tap, which changes it.
        const float distance = Distance(s);
        Tap(s);
        if (distance > 50.0f) {
            EXPECT_TRUE(s->IsShowDescFinish);
            EXPECT_EQ(s->NowDialog->order(), 1);
            EXPECT_FLOAT_EQ(Distance(s), 0.0f);
            // The reveal is complete now, so this second tap goes on to the next line.
            Tap(s);
        }
        EXPECT_EQ(s->NowDialog->order(), 2) << distance;
        EXPECT_FALSE(s->IsShowDescFinish);
        app::UIManager::Instance().CloseUI(UIGuide_Dialogue::kName);
        Step();
    }
}

TEST_F(DialogueTest, ALineWithChoicesGoesOnByItselfAndANearTapSkipsNoLine) {
    AddChoice(31, 0, 0, {});
    AddLines({{1, 101, 1, std::string(30, 'a'), {31}}, {2, 101, 2, "second", {31}}, {3, 101, 3, "third"}});
    auto s = Guide(101);
    UntilMeasured(s);
    // The reveal of a line with choices goes on by itself: to the next line of its group.
    StepUntil([&] { return s->NowDialog->order() == 2; });
    // A tap near the end completes the line, which goes on once: line 3 is not skipped.
    s->TargetGaLine = nullptr;
    UntilMeasured(s);
    StepUntil([&] { return Distance(s) < 45.0f; });
    Tap(s);
    EXPECT_EQ(Screen(), s);
    EXPECT_EQ(s->NowDialog->order(), 3);
    EXPECT_FALSE(s->IsShowDescFinish);
    EXPECT_EQ(completions, 0);
}

TEST_F(DialogueTest, TheLastLineWithChoicesShowsThemWhenItsRevealEnds) {
    AddChoice(31, 0, 0, {});
    AddChoice(32, 3);
    AddLines({{1, 2002, 1, "hello", {31, 32}}});
    auto s = Talk(MakeTroop());
    UntilRevealed(s);
    EXPECT_TRUE(ActiveAt(Root(s), "Root/mChoose"));
    // The node the copies are made from stays hidden; only the copies are shown.
    EXPECT_FALSE(ActiveAt(Root(s), "Root/mChoose/mChooseList/mChooseNode"));
    EXPECT_EQ(Choices(s), (std::vector<std::int32_t>{31, 32}));
    EXPECT_EQ(TextAt(s->ListChoise[1], "32/mBtnText"), "choice_32");
    // Each copy grows in after 0.1 s more than the one before it.
    EXPECT_FLOAT_EQ(Scale(s->ListChoise[1]), 0.0f);
    // Long enough for the second copy's delay and growth together.
    Seconds(0.6f);
    EXPECT_NEAR(Scale(s->ListChoise[1]), 1.0f, 1e-4f);
}

TEST_F(DialogueTest, TheFirstGroupFollowsCaptivityAndTheKingdoms) {
    AddLines({{1, 2001, 1, "own"}, {2, 2002, 1, "neutral"}, {3, 2003, 1, "enemy"}, {4, 2004, 1, "captive"}});
    auto& kingdom = features::KingdomInstance::Instance();
    struct Case {
        std::int64_t troop;
        std::int32_t troopKingdom;
        std::int64_t playerKingdom;
        std::int32_t group;
    };
    // A kingdom of 0 on either side gives the neutral group. With both set, equal kingdoms give
    // 2001 and a listed enemy gives 2003; 103 is neither, so it is neutral too.
    const std::vector<Case> cases = {
        {-8, 101, 101, 2004},  // a captive, whatever the kingdoms
        {kNpc, 0, 101, 2002}, {kNpc, 101, 0, 2002}, {kNpc, 101, 101, 2001},
        {kNpc, 102, 101, 2003}, {kNpc, 103, 101, 2002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        // Set before the talk, because the first group is chosen while the screen opens.
        kingdom.PlayerKingdomId = c.playerKingdom;
        kingdom.ListKingdomEnemy = {102};
        auto s = Talk(MakeTroop(c.troop, c.troopKingdom));
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->NowDialog, nullptr);
        EXPECT_EQ(s->NowDialog->group(), c.group);
        app::UIManager::Instance().CloseUI(UIGuide_Dialogue::kName);
        Step();
    }
}

TEST_F(DialogueTest, TheOpeningTakesTheOfferAndHidesTheWidgetsUntilItCloses) {
    AddChoice(31, 1);
    AddLines({{1, 2002, 1, "hello", {31}}});
    auto widget = engine::GameObject::Create("widget");
    // A scale other than 1 shows that closing puts back the widget's earlier scale and not a fixed
    // one.
    widget->transform()->SetLocalScale(engine::Vector3(0.005f, 0.005f, 0.005f));
    app::GameInstance::Instance().List_Widgets = {widget};
    auto hudObject = engine::GameObject::Create("UIMain");
    auto hud = hudObject->AddComponent<ui::UIMain>();
    hud->OnStart();  // as the screen framework starts the HUD frame
    ASSERT_EQ(ui::UIMain::Instance(), hud);
    auto s = Talk(MakeTroop());
    EXPECT_EQ(s->TaskID, 0);
    EXPECT_EQ(s->SpriteID, kNpc);
    EXPECT_EQ(Scale(widget), 0.0f);
    // The HUD is hidden through its alpha and the widgets through their scale, so both have to be
    // restored on closing.
    auto group = hudObject->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    Click(Root(s), "Root/mChoose/mChooseList/mChooseNode/mBtn");  // the template's button does nothing
    EXPECT_EQ(Screen(), s);
    app::UIManager::Instance().CloseUI(UIGuide_Dialogue::kName);
    Step();
    EXPECT_FLOAT_EQ(Scale(widget), 0.005f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);

    // The task is taken from the offer at the opening, so the screen above, opened without one,
    // had TaskID 0.
    Offer(kNpc, 22);
    s = Talk(MakeTroop());
    EXPECT_EQ(s->TaskID, 22);
}

TEST_F(DialogueTest, TheSpeakerComesFromTheNpcAndTheLinesPortrait) {
    // The first line has no portrait of its own and shows hero 1102, the hero of NPC 7. The second
    // names NPC 3 and place 1, so that row's own image appears in the other slot.
    AddLines({{1, 2002, 1, "hello"}, {2, 2002, 2, "there", {}, 3, 1}});
    auto s = Talk(MakeTroop());
    auto root = Root(s);
    EXPECT_EQ(TextAt(root, "Root/mNameBG/mName"), "npc_name_7");
    EXPECT_FALSE(ActiveAt(root, "Root/mRoleImg1"));
    ASSERT_TRUE(ActiveAt(root, "Root/mRoleImg2"));
    auto img2 = Get<engine::Image>(root, "Root/mRoleImg2");
    EXPECT_EQ(img2->sprite(), "hero_1102");
    EXPECT_FLOAT_EQ(img2->color().a, 1.0f);
    UntilMeasured(s);
    UntilRevealed(s);
    Tap(s);
    EXPECT_TRUE(ActiveAt(root, "Root/mRoleImg1"));
    EXPECT_FALSE(ActiveAt(root, "Root/mRoleImg2"));
    EXPECT_EQ(Get<engine::Image>(root, "Root/mRoleImg1")->sprite(), "portrait_npc_3");
    app::UIManager::Instance().CloseUI(UIGuide_Dialogue::kName);
    Step();

    // The lowest id has no negation, and -99 has no row: the troop's own name, no portrait.
    for (const std::int64_t id : {std::numeric_limits<std::int64_t>::min(), std::int64_t{-99}}) {
        s = Talk(MakeTroop(id));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(TextAt(Root(s), "Root/mNameBG/mName"), "Raider");
        EXPECT_FALSE(ActiveAt(Root(s), "Root/mRoleImg1"));
        EXPECT_FALSE(ActiveAt(Root(s), "Root/mRoleImg2"));
        app::UIManager::Instance().CloseUI(UIGuide_Dialogue::kName);
        Step();
    }
    // A line whose portrait NPC is missing closes and finishes.
    AddLines({{9, 2002, 3, "gone", {}, 99, 1}});
    s = Talk(MakeTroop());
    // Order 3 joins the two lines added earlier: the first tap leads to order 2 and the second to
    // order 3, whose NPC 99 has no row.
    UntilRevealed(s);
    Tap(s);
    UntilRevealed(s);
    Tap(s);
    EXPECT_EQ(Screen(), nullptr);
    // The screens closed through CloseUI above sent no finish request, since only this one is
    // recorded.
    EXPECT_EQ(Finishes(), (std::vector<std::int64_t>{kNpc}));
}

// Choices 30 to 35 have triggers 0 to 5, 36 to 38 have trigger 6 with orders 1 to 3, and 39 and 40
// have triggers 7 and 9. In the cases below 30, 33 and 39 are listed throughout, while 31, 38 and
// 40 do not appear.
TEST_F(DialogueTest, TheChoicesAreFilteredByTheDelegationTasks) {
    AddChoice(30, 0);
    AddChoice(31, 1);
    AddChoice(32, 2);
    AddChoice(33, 3);
    AddChoice(34, 4);
    AddChoice(35, 5);
    AddChoice(36, 6, 1);
    AddChoice(37, 6, 2);
    AddChoice(38, 6, 3);
    AddChoice(39, 7);
    AddChoice(40, 9);
    AddLines({{1, 2002, 1, "hello", {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40}}});
    auto own = MakeTroop(20001);
    // Holding 30001 makes a captive task with that target ready to hand in, which swaps choice 32
    // for 35. A target of 30002 is not held, so that task is still running.
    own->ListCaptive = {30001};
    app::GameInstance::Instance().SetOwnPlayerTroopData(own);
    struct Case {
        const char* name;
        std::function<void()> state;
        std::vector<std::int32_t> listed;
    };
    const std::vector<Case> cases = {
        {"nothing", [] {}, {30, 33, 39}},
        // An offer without a task still counts as an entry.
        {"empty offer", [] { Offer(kNpc, 0); }, {30, 32, 33, 39}},
        {"another NPC's item task", [] { Run({{-9, 21}}); }, {30, 33, 34, 36, 39}},
        {"own captive task done", [] { Offer(kNpc, 22); Run({{kNpc, 22, 30001}}); }, {30, 33, 35, 37, 39}},
        {"own captive task running", [] { Offer(kNpc, 22); Run({{kNpc, 22, 30002}}); }, {30, 32, 33, 37, 39}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Offers and running tasks outlive the screen, so both are emptied before a case sets its
        // own.
        TaskInstance::Instance().DicNpcTask.clear();
        Run({});
        c.state();
        auto s = Talk(MakeTroop());
        UntilRevealed(s);
        EXPECT_EQ(Choices(s), c.listed);
        app::UIManager::Instance().CloseUI(UIGuide_Dialogue::kName);
        Step();
    }
}

// Neither trigger 1 nor trigger 6 with order 3 passes the filter here. Without a choice to wait
// for, the screen closes when the reveal ends, with no tap.
TEST_F(DialogueTest, AListLeftEmptyByTheFilterClosesAndFinishes) {
    AddChoice(31, 1);
    AddChoice(38, 6, 3);
    AddLines({{1, 2002, 1, "hello", {31, 38}}});
    auto s = Talk(MakeTroop());
    UntilRevealed(s);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(Finishes(), (std::vector<std::int64_t>{kNpc}));
}

// Each choice taken from the list of the opening line; the state before it, and what follows.
TEST_F(DialogueTest, EachChoiceActsByItsTrigger) {
    AddChoice(50, 0, 0, {});
    // The first success group is 0, so this choice leads nowhere, although group 2001 has a line.
    AddChoice(51, 0, 0, {0, 2001});
    AddChoice(52, 0, 0, {3001});
    AddChoice(54, 4);
    AddChoice(56, 6, 1);
    AddChoice(57, 7, 7);
    AddLines({{1, 2002, 1, "hello", {50, 51, 52, 54, 56, 57}},
              {2, 3001, 1, "g3001"}, {3, 1102, 1, "g1102"}, {4, 1103, 1, "g1103"}, {5, 4001, 1, "g4001"},
              {6, 4002, 1, "g4002"}, {7, 2001, 1, "g2001"}});
    AddTask(24, 1, 0, "task_24", {}, 1001001);
    // Built here but added to the table only after the loop. Until then no city shows the item,
    // and the item question leads to 4002 instead of 4001.
    ExcelToProtobuf::City city;
    city.set_id(1001);
    city.add_spec_show(1001001);
    // Choices 54 and 56 are listed only while an item task of another NPC is running.
    Run({{-9, 21}});
    struct Case {
        std::int32_t choice;
        std::int32_t shownGroup;  // 0: none
        bool closed;
    };
    const std::vector<Case> cases = {
        {50, 0, true}, {52, 3001, false}, {54, 1102, false}, {56, 4002, false}, {57, 1103, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        // Clears the requests of the case before, as Finishes is compared as a whole list.
        server->ClearSent();
        auto s = Talk(MakeTroop());
        UntilRevealed(s);
        Take(s, c.choice);
        if (c.closed) {
            EXPECT_EQ(Screen(), nullptr);
            EXPECT_EQ(Finishes(), (std::vector<std::int64_t>{kNpc}));
            continue;
        }
        ASSERT_EQ(Screen(), s);
        EXPECT_EQ(s->NowDialog->group(), c.shownGroup);
        EXPECT_FALSE(ActiveAt(Root(s), "Root/mChoose"));
        EXPECT_TRUE(Finishes().empty());
        app::UIManager::Instance().CloseUI(UIGuide_Dialogue::kName);
        Step();
    }

    // A city that shows the running item task's first need answers the item question.
    AddRow("Table_City", tables_test::Entry(1001, city));
    Run({{-9, 24}});
    auto s = Talk(MakeTroop());
    UntilRevealed(s);
    Take(s, 56);
    EXPECT_EQ(s->NowDialog->group(), 4001);
    app::UIManager::Instance().CloseUI(UIGuide_Dialogue::kName);
    Step();

    // A choice that leads nowhere leaves the list with its choice taken; nothing else can be
    // taken until a tap builds the list again.
    s = Talk(MakeTroop());
    UntilRevealed(s);
    Take(s, 51);
    EXPECT_EQ(s->PlayerChoiseID, 51);
    EXPECT_TRUE(ActiveAt(Root(s), "Root/mChoose"));
    // Choice 50 closes the screen when it is accepted, as the first case shows, so a screen that
    // is still open means the click was ignored.
    Take(s, 50);
    EXPECT_EQ(Screen(), s);
    EXPECT_EQ(s->PlayerChoiseID, 51);
    Tap(s);
    EXPECT_EQ(s->PlayerChoiseID, 0);
    Take(s, 50);
    EXPECT_EQ(Screen(), nullptr);
}

TEST_F(DialogueTest, TheTaskChoiceFollowsTheNpcsTask) {
    AddChoice(62, 2);
    AddLines({{1, 2002, 1, "hello", {62}}, {2, 6003, 1, "running"}, {3, 6002, 1, "same type"}, {4, 6100, 1, "claim 21"},
              {5, 6200, 1, "claim 22"}});
    struct Case {
        const char* name;
        std::function<void()> state;
        std::int32_t group;  // 0: closes and finishes at once
    };
    // An offer without a task ends the talk. A task already running for this NPC leads to 6003, a
    // running task of the same type from another NPC to 6002, and a new task to its own claim
    // group, 6100 for task 21.
    const std::vector<Case> cases = {
        {"offer without a task", [] { Offer(kNpc, 0); }, 0},
        {"same type from another NPC", [] { Offer(kNpc, 22); Run({{-9, 22}}); }, 6002},
        {"new task", [] { Offer(kNpc, 21); Run({}); }, 6100},
        {"running here", [] { Offer(kNpc, 21); Run({{kNpc, 21}}); }, 6003},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->ClearSent();
        TaskInstance::Instance().DicNpcTask.clear();
        c.state();
        auto s = Talk(MakeTroop());
        UntilRevealed(s);
        Take(s, 62);
        if (c.group == 0) {
            EXPECT_EQ(Screen(), nullptr);
            EXPECT_EQ(Finishes(), (std::vector<std::int64_t>{kNpc}));
            continue;
        }
        ASSERT_NE(Screen(), nullptr);
        EXPECT_EQ(s->NowDialog->group(), c.group);
        app::UIManager::Instance().CloseUI(UIGuide_Dialogue::kName);
        Step();
    }

    // A running task: 6003, then its claim group, then the screen closes and finishes.
    server->ClearSent();
    // The offer and the running task of the last case still stand, so the choice leads to 6003
    // again.
    auto s = Talk(MakeTroop());
    UntilRevealed(s);
    Take(s, 62);
    UntilRevealed(s);
    Tap(s);
    EXPECT_EQ(s->NowDialog->group(), 6100);
    UntilRevealed(s);
    Tap(s);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(Finishes(), (std::vector<std::int64_t>{kNpc}));
}

TEST_F(DialogueTest, AcceptingWaitsForTheServerThenCloses) {
    AddChoice(63, 3);
    AddLines({{1, 2002, 1, "hello", {63}}});
    Offer(kNpc, 21);
    auto s = Talk(MakeTroop());
    UntilRevealed(s);
    Take(s, 63);
    auto sent = server->SentOf<msg::task::ReceiveDelegationTaskReq>(Code::Msg_Task_ReceiveDelegationTaskReq);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->npcspriteid(), kNpc);
    // Sending the request changes nothing on the screen: it stays open with its list until the
    // server's event arrives.
    EXPECT_EQ(Screen(), s);
    EXPECT_TRUE(ActiveAt(Root(s), "Root/mChoose"));
    server->Event(core::ReceiveDelegationTask);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>{app::CompositeFormat::Format(app::TableManager::Instance().GetLocalString("tips_dialogue_task_accepted"), {"task_21"})}));
    // Accepting ends the talk without a finish request, unlike a dialogue that runs to its end.
    EXPECT_TRUE(Finishes().empty());
}

TEST_F(DialogueTest, HandingInShowsTheFinishGroupThenTheRewards) {
    AddChoice(65, 5);
    // Both thank-you groups have a line, so a wrong pick would be seen. Task 22 is a captive task
    // and must lead to 5002.
    AddLines({{1, 2002, 1, "hello", {65}}, {2, 5001, 1, "thanks"}, {3, 5002, 1, "captive thanks"}});
    // The captive task can be handed in: its target is the own troop's captive.
    auto own = MakeTroop(20001);
    own->ListCaptive = {30001};
    app::GameInstance::Instance().SetOwnPlayerTroopData(own);
    Offer(kNpc, 22);
    Run({{kNpc, 22, 30001}});
    auto s = Talk(MakeTroop());
    UntilRevealed(s);
    Take(s, 65);
    auto sent = server->SentOf<msg::task::FinishDelegationTaskReq>(Code::Msg_Task_FinishDelegationTaskReq);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->npctaskid(), 22);
    server->Event(core::FinishDelegationTask);
    // The finished state is set by the event and not by the request. It decides what follows the
    // last line: the reward screen opens as the dialogue closes.
    EXPECT_TRUE(s->TaskIsFinsh);
    EXPECT_FALSE(ActiveAt(Root(s), "Root/mChoose"));
    EXPECT_EQ(s->NowDialog->group(), 5002);
    UntilRevealed(s);
    Tap(s);
    Step();
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_NE(app::UIManager::Instance().FindOpen("UIReward"), nullptr);
    EXPECT_EQ(Finishes(), (std::vector<std::int64_t>{kNpc}));
}

// The roll passes when it is at most three times the weight: for weight 1000 the limit is 3000, so
// 3000 passes and 3001 fails. Only a passed roll sends the trace request.
TEST_F(DialogueTest, TheTraceRollComparesWithThreeTimesTheWeight) {
    AddChoice(67, 6, 2, {}, 1000);
    // The limit is 3,000,000,000, above the 32-bit maximum of 2,147,483,647. A 32-bit product
    // would wrap to a negative number and refuse the roll of 9999.
    AddChoice(68, 6, 2, {}, 1'000'000'000);  // 3 x Weight is beyond 32 bits
    AddLines({{1, 2002, 1, "hello", {67, 68}}, {2, 4004, 1, "failed"}, {3, 4003, 1, "traced"}});
    struct Case {
        std::int32_t choice;
        std::int32_t roll;
        // The NPC that gave the running captive task. If it is the one being talked to, nothing is
        // traced, even with a roll of 0.
        std::int64_t captiveFrom;
        bool traced;
        // 1 stands for staying on the opening group 2002.
        std::int32_t group;
    };
    const std::vector<Case> cases = {
        {67, 3001, -9, false, 4004}, {67, 3000, -9, true, 1}, {67, 0, kNpc, false, 1}, {68, 9999, -9, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.choice << " " << c.roll);
        server->ClearSent();
        Run({{c.captiveFrom, 22}});
        roll = c.roll;
        auto s = Talk(MakeTroop());
        UntilRevealed(s);
        Take(s, c.choice);
        auto sent = server->SentOf<msg::task::TraceDelegationTaskReq>(Code::Msg_Task_TraceDelegationTaskReq);
        ASSERT_EQ(sent.size(), c.traced ? 1u : 0u);
        if (c.traced) {
            EXPECT_EQ(sent[0]->npctaskid(), 22);
            EXPECT_TRUE(sent[0]->dialog());
        }
        EXPECT_EQ(s->NowDialog->group(), c.group == 1 ? 2002 : c.group);
        app::UIManager::Instance().CloseUI(UIGuide_Dialogue::kName);
        Step();
    }

    // The answer: a refused trace hides the list and keeps the line; a confirmed one shows 4003.
    for (const bool confirmed : {false, true}) {
        Run({{-9, 22}});
        roll = 0;
        auto s = Talk(MakeTroop());
        UntilRevealed(s);
        Take(s, 67);
        // Set before the event, because the answer is read from it: a null entry means the trace
        // was refused.
        TaskInstance::Instance().NowTrackTaskInfo =
            confirmed ? std::make_shared<msg::task::DelegationTaskInfo>() : nullptr;
        server->Event(core::TraceDelegationTask);
        EXPECT_FALSE(ActiveAt(Root(s), "Root/mChoose"));
        EXPECT_EQ(s->NowDialog->group(), confirmed ? 4003 : 2002);
        app::UIManager::Instance().CloseUI(UIGuide_Dialogue::kName);
        Step();
    }
}

TEST_F(DialogueTest, TheAttackChoiceClosesFromItsOwnButtonAndReportsThePositionFirst) {
    AddChoice(69, 7, 1);
    AddLines({{1, 2002, 1, "hello", {69}}});
    auto own = MakeTroop(20001);
    app::GameInstance::Instance().SetOwnPlayerTroopData(own);
    auto s = Talk(MakeTroop());
    // Kept so that the check below can show the object destroyed by a click on its own button.
    auto root = Root(s);
    UntilRevealed(s);
    Take(s, 69);
    EXPECT_FALSE(engine::Alive(root));
    EXPECT_EQ(own->moves, 1);
    // The report is sent with isStop false, and the recorder's start value of true makes the
    // change visible.
    EXPECT_FALSE(own->lastStop);
    auto sent = server->SentOf<msg::battle::PlayerTroopAttackReq>(Code::Msg_Battle_PlayerTroopAttackReq);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->targetid(), kNpc);
    EXPECT_TRUE(Finishes().empty());
    // Nothing of the closed screen runs on.
    s.reset();
    Seconds(3.0f);
    server->Event(core::ReceiveDelegationTask);
    server->Event(core::FinishDelegationTask);
    server->Event(core::TraceDelegationTask);
    EXPECT_EQ(server->SentOf<msg::map::FinishNpcDialogReq>(Code::Msg_Map_FinishNpcDialogReq).size(), 0u);
}

TEST_F(DialogueTest, TheDialogueClosedFromItsOwnTapStopsItsAnimations) {
    AddLines({{1, 2002, 1, std::string(60, 'a')}});
    auto s = Talk(MakeTroop());
    auto root = Root(s);
    // Taken while the screen is open and held to the end: tweens are looked up by the transform's
    // address, which must not be reused in the meantime.
    auto arrow = At(root, "Root/mTalk/mArrow")->transform();
    UntilMeasured(s);
    Tap(s);  // completes the reveal
    Tap(s);  // the group ends without choices
    EXPECT_FALSE(engine::Alive(root));
    EXPECT_EQ(Finishes(), (std::vector<std::int64_t>{kNpc}));
    s.reset();
    // Well past the 2.69 s the two text lines would take, so a sweep left running would have shown
    // itself.
    Seconds(5.0f);
    EXPECT_EQ(engine::TweenEngine::Instance().TweensOf(arrow.get()), 0u);
}

TEST_F(DialogueTest, GuideModeRunsItsCompletionAndFinishesWithoutAnNpc) {
    AddLines({{1, 7001, 1, "one"}, {2, 7001, 2, "two"}});
    auto widget = engine::GameObject::Create("widget");
    app::GameInstance::Instance().List_Widgets = {widget};
    auto s = Guide(7001);
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(Scale(widget), 1.0f);  // guide mode leaves the HUD alone
    // Without a troop the sprite id stays 0, and the finish request still goes out carrying that
    // 0.
    EXPECT_EQ(s->SpriteID, 0);
    UntilRevealed(s);
    Tap(s);
    EXPECT_EQ(s->NowDialog->order(), 2);
    UntilRevealed(s);
    // The end of the last reveal does not complete the dialogue; the tap after it does.
    EXPECT_EQ(completions, 0);
    Tap(s);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(Finishes(), (std::vector<std::int64_t>{0}));

    // A group without a line of order 1 runs the completion, then closes and finishes.
    server->ClearSent();
    features::GuideInstance::Instance().ShowDialogue(7001, [this] { ++completions; });
    Step();
    Screen()->OnShow_Less(7999, [this] { ++completions; });
    // The total rises by one only: the callback given with group 7999 has run, and the one from
    // the reopened group 7001 has not.
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(Finishes(), (std::vector<std::int64_t>{0}));
}

}  // namespace
