// The widget above troops, monsters and arena troops, on the shipped template: colours by
// relation, the monster line, the counting power and floating numbers, the NPC bubble with a
// scripted random source, the arena form, the legion request and a pooled widget reused.
#include <climits>
#include <deque>
#include <memory>
#include <string>

#include "app/state/GameInstance.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "app/util/ColorInstance.h"
#include "core/BoxedValue.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/kingdom.pb.h"
#include "tables/combat/Arena_soldier_color.pb.h"
#include "tables/map/Monster.pb.h"
#include "tables/system/Local_color.pb.h"
#include "tables/task/Dialog.pb.h"
#include "tables/task/Npc_action.pb.h"
#include "tests/support/AppFixture.h"
#include "tests/support/BuiltPack.h"
#include "ui/UIFind.h"
#include "world/objects/MonsterData.h"
#include "world/objects/PlayerTroopData.h"
#include "world/screens/UIMapWidgets.h"

namespace {

using world::UIMapWidgets;

// Opens the shipped widget against small hand-made tables and steers it through hooks that read
// the fixture's own fields. A test puts troops or monsters into GameInstance's dictionary, or into
// the arena table, opens a widget by id, changes a field such as power or state, and steps frames
// until the effect can be read from the widget. World tests go through Open, which calls OnShow;
// arena tests take Widget and call OnShow_Arena themselves. The hooks capture this, so they are
// valid for the life of the fixture that installed them.
class UIMapWidgetsTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        const auto json = testsupport::ReadBuiltPackFile("ui/UIMapWidgets.json");
        ASSERT_TRUE(json) << "the shipped widget";
        AddTemplate("UIMapWidgets", *json);
        UsePack();
        int id = 1;
        // The first element spells out std::pair and the bare braces after it take their type from
        // it, so at least one element has to stay typed.
        for (auto [key, color] : {std::pair{"player_01", "00FF00"}, {"player_02", "FF0000"}, {"player_03", "0000FF"},
                                  {"red_03", "FF1010"}, {"green_02", "10FF10"}}) {
            ExcelToProtobuf::Local_color row;
            row.set_id(id);
            row.set_key(key);
            row.set_color(color);
            AddRow("Table_Local_color", tables_test::Entry(id++, row));
        }
        AddKingdom(7, "k7");
        ExcelToProtobuf::Monster wolf;
        wolf.set_name("m_wolf");
        wolf.set_level(12);
        // The entry key 30 is what a monster's cfgId refers to; its name is a text key that
        // resolves to "Wolf".
        AddRow("Table_Monster", tables_test::Entry(30, wolf));
        AddText("m_wolf", "Wolf");
        AddText("d_1", "Hello there");
        AddText("d_wide", std::string(400, 'W'));
        // Action 1 has one short line, action 2 has none, and action 3 has the wide line that must
        // scroll. Action 99, used later, has no row on purpose.
        for (auto [aid, dialogs] : {std::pair{1, std::vector<int>{1}}, {2, {}}, {3, {2}}}) {
            ExcelToProtobuf::Npc_action row;
            row.set_id(aid);
            for (int d : dialogs) row.add_dialog(d);
            AddRow("Table_Npc_action", tables_test::Entry(aid, row));
        }
        for (auto [did, key] : {std::pair{1, "d_1"}, {2, "d_wide"}}) {
            ExcelToProtobuf::Dialog row;
            row.set_id(did);
            row.set_desc(key);
            AddRow("Table_Dialog", tables_test::Entry(did, row));
        }
        ExcelToProtobuf::Arena_soldier_color c1;
        c1.set_id(1);
        // One colour is written without a leading # and the other with it; the arena test expects
        // both forms to parse.
        c1.set_color("FF0000");
        c1.set_text_color("#00FF00");
        AddRow("Table_Arena_soldier_color", tables_test::Entry(1, c1));
        // The hooks are matched by position, so their order here has to follow the order
        // InstallHooks takes them in. Each lambda reads its field at the time of the call, which
        // lets a test change a value between a request and its delayed reading.
        UIMapWidgets::InstallHooks({
            [this] { return kingdom; },
            [this](std::int64_t id) { return id == taskNpc; },
            [this] { return &arena; },
            [this] { return state; },
            [this](std::int32_t i) -> std::optional<std::int32_t> {
                // No value stands for a crowd manager that is gone, which differs from a power of
                // 0: an index never set in the map reads as 0.
                if (!crowd) return std::nullopt;
                return power[i];
            },
            nullptr,
            [this](std::int32_t min, std::int32_t max) {
                // Draws come from the half-open range [min, max). An empty script gives min, and a
                // scripted value out of range is pulled in: 5 drawn from [0, 1) gives 0. With a
                // value queued, min must be below max, as std::clamp needs ordered bounds.
                if (draws.empty()) return min;
                const int v = draws.front();
                draws.pop_front();
                return std::clamp(v, min, max - 1);
            },
        });
        camera = engine::GameObject::Create("Main Camera")->transform();
    }

    // Registers the troop under its id, where OnShow finds it, and returns the same object so that
    // a test can make it the player's own. The level is fixed at 5, hence the "Lv.5" in the tests.
    std::shared_ptr<world::PlayerTroopData> Troop(std::int64_t id, const std::string& name, std::int32_t kingdomId,
                                                  std::int64_t power = 0) {
        auto t = std::make_shared<world::PlayerTroopData>();
        t->id = id;
        t->name = name;
        t->level = 5;
        t->kingdom_id = kingdomId;
        t->nowPower = power;
        app::GameInstance::Instance().allWorldObjDics[id] = t;
        return t;
    }
    // Opens the widget as the scene does: through the asynchronous open, bound at the frame's end.
    std::shared_ptr<UIMapWidgets> Widget(std::int64_t id) {
        // Filled by reference from the open callback, so the Step below must deliver it before
        // this function returns.
        std::shared_ptr<UIMapWidgets> w;
        ui().Show3DUIAsyn("UIMapWidgets", engine::Vector3(0, 0, 0), id, camera,
                          [&w](const std::shared_ptr<engine::GameObject>& go) { w = go->GetComponent<UIMapWidgets>(); }, 4);
        Step(1);
        // EXPECT instead of ASSERT, because ASSERT returns without a value and needs a void
        // function.
        EXPECT_TRUE(w) << "opened and bound";
        return w;
    }
    // For world objects only: OnShow takes the id boxed as a 64-bit integer and looks up the data
    // behind it.
    std::shared_ptr<UIMapWidgets> Open(std::int64_t id) {
        auto w = Widget(id);
        w->OnShow(core::BoxedValue::From<std::int64_t>(id));
        return w;
    }
    // The floating copies under the template's parent, newest last.
    static std::vector<std::shared_ptr<engine::Text>> Floats(const UIMapWidgets& w) {
        std::vector<std::shared_ptr<engine::Text>> out;
        auto parent = w.mHurtFly->parent();
        for (int i = 0; i < parent->childCount(); ++i) {
            auto c = parent->GetChild(i);
            // The template is skipped by identity, since its own name would match as well. rfind
            // from position 0 is a prefix test, so copies with a suffix in their name count, while
            // destroyed ones do not.
            if (c != w.mHurtFly && c->gameObject()->GetName().rfind("mHurtFly", 0) == 0 && c->gameObject()->IsAlive()) {
                out.push_back(ui::UIFind::Get<engine::Text>(c, "mHurtFlyText"));
            }
        }
        return out;
    }
    // Reads the object's own flag, not the state inherited from its parents, so a part can count
    // as active under a hidden parent.
    static bool Active(const std::shared_ptr<engine::Transform>& t) { return t->gameObject()->activeSelf(); }
    // Accepts any component and passes on its transform; the plain overload above wins for a
    // transform, which ends the chain.
    template <class C>
    static bool Active(const std::shared_ptr<C>& c) { return Active(c->transform()); }
    // Builds the expected text with the same colour helper, so the name tests check which key was
    // chosen, not how the tag is written.
    static std::string Tagged(const std::string& text, const char* key) {
        return app::ColorInstance::Instance().NameAddColorKey(text, key);
    }

    std::int64_t kingdom = 0;
    // Matches none of the ids used in the tests, so no widget shows the task marker until a test
    // sets it.
    std::int64_t taskNpc = -1;
    world::ArenaTroopTable arena;
    // 1 while the duel runs; the arena test sets 2 to finish it.
    std::int32_t state = 1;
    bool crowd = true;
    std::map<std::int32_t, std::int32_t> power;
    // Consumed from the front, one value per draw; assigning a new list also drops what an earlier
    // call left over.
    std::deque<int> draws;
    std::shared_ptr<engine::Transform> camera;
};

TEST_F(UIMapWidgetsTest, NamesAreColouredByRelationAndFlagsFollowTheKingdom) {
    auto own = Troop(1, "Me", 7);
    app::GameInstance::Instance().SetOwnPlayerTroopData(own);
    Troop(2, "Friend", 7);
    Troop(3, "Foe", 8);
    Troop(4, "Loner", 0);
    struct Case {
        std::int64_t player, id;
        std::string name;
        bool flag;
    };
    auto& ci = app::ColorInstance::Instance();
    // With player kingdom 7 the own troop takes player_03, a troop of the same kingdom player_01,
    // and a foreign or kingdomless one player_02. With player kingdom 0 the own troop keeps its
    // colour, a troop of kingdom 8 has no tag at all and a kingdomless one is tagged white. The
    // flag depends on the troop's kingdom alone: shown for 7 and 8, hidden for 0.
    const Case cases[] = {
        {7, 1, Tagged("Me", "player_03"), true},
        {7, 2, Tagged("Friend", "player_01"), true},
        {7, 3, Tagged("Foe", "player_02"), true},
        {7, 4, Tagged("Loner", "player_02"), false},
        {0, 1, Tagged("Me", "player_03"), true},
        {0, 3, "Foe", true},
        {0, 4, ci.NameAddColor("Loner", engine::Color(1, 1, 1, 1)), false},
    };
    for (const auto& c : cases) {
        // Has to be set before Open, because the colour is chosen during OnShow.
        kingdom = c.player;
        auto w = Open(c.id);
        EXPECT_EQ(w->mName->text(), c.name) << c.id << " with player kingdom " << c.player;
        EXPECT_EQ(Active(w->mFlag), c.flag) << c.id;
        EXPECT_EQ(w->mLevel->text(), "Lv.5");
        ui().Close3DUI("UIMapWidgets", c.id);
    }
    kingdom = 7;
    auto w = Open(2);
    // The number is coloured through the text component, while the name carries its colour as a
    // tag inside the string.
    EXPECT_EQ(w->mSoldierNumberText->color(), ci.GetColor("player_01"));
    EXPECT_TRUE(Active(w->mFight));
    EXPECT_FALSE(Active(w->mUnionLegion)) << "only the own troop carries the legion panel";
    // The own troop was opened twice in the loop above, so the test asks for at least one request
    // instead of an exact number.
    EXPECT_TRUE(server->SentOf<msg::kingdom::LegionReq>(msg::MsgCode::Msg_Kingdom_LegionReq).size() >= 1)
        << "the own troop's widget asked for its legion";
}

TEST_F(UIMapWidgetsTest, AMonsterShowsItsRowAndAPooledWidgetServesAnotherId) {
    auto wolf = std::make_shared<world::MonsterData>();
    wolf->id = 50;
    wolf->cfgId = 30;
    wolf->nowPower = 900;
    app::GameInstance::Instance().allWorldObjDics[50] = wolf;
    auto w = Open(50);
    EXPECT_EQ(w->mName->text(), app::ColorInstance::Instance().NameAddColor("Wolf", engine::Color(1, 1, 1, 1)));
    EXPECT_EQ(w->mLevel->text(), "Lv.12");
    EXPECT_FALSE(Active(w->mFlag));
    EXPECT_FALSE(Active(w->mArmor));
    EXPECT_EQ(w->nowHP, 900);
    // OnShow enters the widget in the list, and closing has to take it out again, or a pooled
    // widget would stay listed.
    EXPECT_EQ(app::GameInstance::Instance().List_Widgets.size(), 1u);
    ui().Close3DUI("UIMapWidgets", 50);
    EXPECT_TRUE(app::GameInstance::Instance().List_Widgets.empty()) << "hiding leaves the list";

    Troop(60, "Other", 0, 300);
    auto again = Open(60);
    EXPECT_EQ(again, w) << "the pool hands back the same scene object";
    EXPECT_EQ(again->id, 60);
    EXPECT_EQ(again->nowHP, 300);
    EXPECT_EQ(again->mLevel->text(), "Lv.5");
    // The monster had hidden the armour on this same object, so showing a troop has to switch it
    // on again.
    EXPECT_TRUE(Active(again->mArmor));
    ui().Close3DUI("UIMapWidgets", 60);
    // No data exists for 61: the widget takes the new id but keeps the power of 300 from troop 60.
    auto missing = Open(61);
    EXPECT_EQ(missing->nowHP, 300) << "an unknown id leaves what the last use showed";
    EXPECT_EQ(missing->id, 61);
}

TEST_F(UIMapWidgetsTest, APowerFallFloatsTheLossAndCountsDown) {
    auto t = Troop(2, "T", 0, 1500);
    auto w = Open(2);
    // The number counts up over several frames. It is read from the name of the text's object,
    // which holds the value in plain digits.
    Step(60);
    EXPECT_EQ(w->mSoldierNumberText->gameObject()->GetName(), "1500");
    EXPECT_FALSE(Active(w->mPlayerHp));
    // 1500 - 1200 = 300, so one "-300" floats up while the number counts down.
    w->PropertyChange(1200, 0, true);
    EXPECT_TRUE(Active(w->mPlayerHp));
    auto floats = Floats(*w);
    ASSERT_EQ(floats.size(), 1u);
    EXPECT_EQ(floats[0]->text(), "-300");
    EXPECT_EQ(floats[0]->color(), engine::Color(1, 1, 1, 1)) << "someone else's loss is white";
    Step(90);
    EXPECT_EQ(w->mSoldierNumberText->gameObject()->GetName(), "1200");
    EXPECT_TRUE(Floats(*w).empty()) << "the number is gone once it has risen";
    w->PropertyChange(2000, 0, false);
    EXPECT_TRUE(Floats(*w).empty()) << "a rise floats nothing";

    // The troop becomes the player's own after the widget was opened, and the next loss is already
    // red: ownership is looked up when the loss floats, not at OnShow.
    app::GameInstance::Instance().SetOwnPlayerTroopData(t);
    w->PropertyChange(1900, 0, false);
    ASSERT_EQ(Floats(*w).size(), 1u);
    EXPECT_EQ(Floats(*w)[0]->color(), app::ColorInstance::Instance().GetColor("red_03"));
    w->HideHP();
    EXPECT_FALSE(Active(w->mPlayerHp));
    // A power from the server far below zero: the loss saturates instead of overflowing.
    w->PropertyChange(INT64_MIN, 0, false);
    // 1900 - INT64_MIN is 2^63 + 1900, above the largest value 2^63 - 1. No frame has run since
    // the "-100", so that float may still be there and the new one is read as the last.
    ASSERT_FALSE(Floats(*w).empty());
    EXPECT_EQ(Floats(*w).back()->text(), "-" + std::to_string(INT64_MAX));
}

TEST_F(UIMapWidgetsTest, TheNpcBubbleFollowsTheDrawAndTheTaskMarkerTheStore) {
    Troop(-5, "Npc", 0);
    auto& actions = app::GameInstance::Instance().DicNpcAction;
    actions[-5] = 1;
    taskNpc = -5;
    draws = {0, 20};  // the line, then r = 20: shown
    auto w = Open(-5);
    EXPECT_TRUE(Active(w->mActionBG));
    EXPECT_EQ(w->mAction->text(), "Hello there");
    EXPECT_TRUE(Active(w->mNpc));
    Step(30);
    EXPECT_FLOAT_EQ(w->mAction->color().a, 1.0f) << "faded in";
    EXPECT_FLOAT_EQ(w->mAction->transform()->localPosition().x, 0.0f) << "a short line does not scroll";

    // 20 and 21 are the two sides of the limit, so an off-by-one in the comparison fails one of
    // the two checks.
    draws = {0, 21};
    w->ShowData();
    EXPECT_FALSE(Active(w->mActionBG)) << "r = 21 hides it at once";

    // r = 0 would show a bubble, so it is the missing lines that hide it here.
    draws = {0, 0};
    actions[-5] = 2;
    w->ShowData();
    EXPECT_FALSE(Active(w->mActionBG)) << "an action without lines shows no bubble";
    actions[-5] = 99;
    w->ShowData();
    EXPECT_FALSE(Active(w->mActionBG)) << "an action without a row shows no bubble";

    actions[-5] = 3;
    taskNpc = 0;
    draws = {0, 0};
    w->ShowData();
    EXPECT_FALSE(Active(w->mNpc));
    ASSERT_TRUE(Active(w->mActionBG));
    const float width = w->mAction->preferredWidth();
    ASSERT_GT(width, UIMapWidgets::kBubbleWidth) << "the fixture's line must be wide";
    Step(20);
    // The part of the line that does not fit. The position has to stay within 0.6 of it to either
    // side: with 100 too much, x lies between -60 and 60.
    const float o = width - UIMapWidgets::kBubbleWidth;
    const float x = w->mAction->transform()->localPosition().x;
    EXPECT_LT(x, 0.6f * o);
    EXPECT_GT(x, -0.6f * o) << "scrolling";
    // Eleven seconds at 60 frames each, past the 10 s the bubble stays.
    Step(60 * 11);
    EXPECT_FALSE(Active(w->mActionBG)) << "shrunk and hidden after 10 s";
}

TEST_F(UIMapWidgetsTest, TheArenaFormColoursByPositionAndFloatsChanges) {
    auto first = std::make_shared<world::PlayerTroopData>();
    first->id = 11;
    first->name = "A";
    first->nowPower = 0;
    auto second = std::make_shared<world::PlayerTroopData>();
    second->id = 12;
    second->name = "B";
    second->nowPower = 800;
    // Arena troops live in this table and not in the world dictionary, so the widgets below are
    // shown with OnShow_Arena. Troop 11 gets position 1, which has a colour row; troop 12 gets
    // position 2, which has none.
    arena[11] = first;
    arena[12] = second;
    auto ga = Widget(11);
    ga->OnShow_Arena(11);
    EXPECT_TRUE(Active(ga->mArenaTroopTip));
    EXPECT_FALSE(Active(ga->mSoldierNumber));
    EXPECT_EQ(ga->mName->color(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(ga->mArenaTroopPower->color(), engine::Color(0, 1, 0, 1));
    // The row's colour is written back to the troop's data as well as to the texts.
    EXPECT_EQ(first->color, engine::Color(1, 0, 0, 1));
    EXPECT_TRUE(app::GameInstance::Instance().List_Widgets.empty());
    auto gb = Widget(12);
    gb->OnShow_Arena(12);
    EXPECT_EQ(gb->mName->color(), engine::Color(1, 1, 1, 1)) << "no colour row for position 2: white";
    EXPECT_EQ(gb->mArenaTroopPower->text(), "800");

    // From 0 the first reading only sets the value.
    power[0] = 500;
    // The argument is the crowd index, not the troop id. The power is read some frames after the
    // call, so the checks need the Step in between.
    ga->PropertyChange_Arena(0, false);
    Step(10);
    EXPECT_EQ(ga->nowHP, 500);
    EXPECT_TRUE(Floats(*ga).empty());
    EXPECT_EQ(first->nowPower, 500);
    // A gain floats "+n!".
    power[0] = 650;
    ga->PropertyChange_Arena(0, false);
    Step(10);
    ASSERT_EQ(Floats(*ga).size(), 1u);
    EXPECT_EQ(Floats(*ga)[0]->text(), "+150!");
    // Lets the float rise and vanish, so that the later checks do not count it.
    Step(90);
    // A lightning hit compares with the power at the hit, not with the last one shown.
    power[1] = 700;
    gb->PropertyChange_Arena(1, true);
    // Changed between the hit and the delayed reading: 700 - 600 = 100, whereas the last shown 800
    // would have given -200.
    power[1] = 600;
    Step(10);
    ASSERT_EQ(Floats(*gb).size(), 1u);
    EXPECT_EQ(Floats(*gb)[0]->text(), "-100!");
    Step(90);
    // Falling below zero floats the whole rest, shows 0 and hides name and tip.
    power[1] = -50;
    gb->PropertyChange_Arena(1, false);
    Step(10);
    ASSERT_EQ(Floats(*gb).size(), 1u);
    // The loss is cut at what was left, 600 and not 650, and this text has no exclamation mark.
    EXPECT_EQ(Floats(*gb)[0]->text(), "-600");
    EXPECT_EQ(gb->mArenaTroopPower->text(), "0");
    // Hidden by a scale of 0 while the object may stay active, so Active would not notice it.
    EXPECT_EQ(gb->mName->transform()->localScale().x, 0.0f);
    EXPECT_EQ(gb->mArenaTroopTip->localScale().x, 0.0f);
    Step(90);
    // Once the duel has finished nothing changes or floats.
    power[0] = 100;
    ga->PropertyChange_Arena(0, false);
    // Set after the call and before the reading: the state counts when the power is read, so the
    // 100 is dropped and 650 stays.
    state = 2;
    Step(10);
    EXPECT_EQ(ga->nowHP, 650);
    EXPECT_TRUE(Floats(*ga).empty());
    ga->ShowDamage(10, false);
    EXPECT_TRUE(Floats(*ga).empty());
}

TEST_F(UIMapWidgetsTest, AWidgetDestroyedBeforeItsArenaReadingIsLeftAlone) {
    auto t = std::make_shared<world::PlayerTroopData>();
    t->id = 11;
    t->nowPower = 100;
    arena[11] = t;
    auto w = Widget(11);
    auto go = w->gameObject();
    w->OnShow_Arena(11);
    power[0] = 10;
    w->PropertyChange_Arena(0, false);
    // Destroyed while the reading is pending, and the test lets go of its own pointer too, so the
    // late callback must cope with a widget that no longer exists.
    engine::EngineObject::Destroy(go);
    w.reset();
    Step(20);
    // A reading that still went through would have written 10 here.
    EXPECT_EQ(t->nowPower, 100);
    // The crowd manager gone at the reading: nothing changes either.
    go.reset();
    // Opened as 12 but shown for arena troop 11: the power of 100 checked below comes from the id
    // given to OnShow_Arena.
    auto w2 = Widget(12);
    w2->OnShow_Arena(11);
    w2->PropertyChange_Arena(0, false);
    crowd = false;
    Step(20);
    EXPECT_EQ(w2->nowHP, 100);
}

TEST_F(UIMapWidgetsTest, TheEncourageButtonIsGatedAndReportsAFullBar) {
    Troop(2, "T", 0);
    auto w = Open(2);
    w->mUnionLegion->gameObject()->SetActive(true);  // as the legion's store would show it
    // Drops what opening the widget sent, so that the checks below see only what the clicks cause.
    server->ClearSent();
    w->mEncourageBtn->Click();
    EXPECT_TRUE(server->sent().empty()) << "silent without the leader flag";
    w->IsLegionLeader = true;
    // A full bar answers the leader's click with a tip and sends nothing; at 0.5 the same click
    // sends one request.
    w->mCohesionSlider->SetValue(1.0f);
    w->mEncourageBtn->Click();
    EXPECT_TRUE(server->sent().empty());
    ASSERT_FALSE(tipRoot->Tips().empty());
    EXPECT_EQ(tipRoot->Tips().back(), app::TableManager::Instance().GetLocalString(UIMapWidgets::kCohesionFull));
    w->mCohesionSlider->SetValue(0.5f);
    w->mEncourageBtn->Click();
    EXPECT_EQ(server->SentOf<msg::kingdom::AddLegionPointReq>(msg::MsgCode::Msg_Kingdom_AddLegionPointReq).size(), 1u);
}

}  // namespace
