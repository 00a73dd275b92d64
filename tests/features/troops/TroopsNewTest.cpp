#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/heroes/TroopInstance.h"
#include "app/state/PlayerInfoInstance.h"
#include "features/troops/HeroTroopPage.h"
#include "features/troops/TroopListNode.h"
#include "features/troops/TroopListScrollView.h"
#include "features/troops/TroopsRegistration.h"
#include "features/troops/UITroopsNew.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/ScriptedInput.h"
#include "platform/engine/input/UIInput.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/troop.pb.h"
#include "tables/city/Player_level.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "tests/support/AppFixture.h"

namespace {

using features::heroes::TroopInstance;
using features::troops::UITroopsNew;
using Page = UITroopsNew::UITroopNew_Page;
using Code = msg::MsgCode;

// A page that counts its shows.
class RecordingChooser : public app::UIComponent {
public:
    int shows = 0;
    void OnStart() override {}
    void OnShow(const core::BoxedValue&) override { ++shows; }
    void OnHide() override {}
};

// Soldier kinds A (1: level 1, type 3), B (2: level 4, type 2), C (3: level 9, type 1) and D
// (4: level 4, type 1).
class TroopsNewTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        features::troops::TroopsRegistration::RegisterAll();
        app::RegisterUIClassAndComponent<RecordingChooser>("ChooseHeroPage");
        if (!realPages) {
            // The pages as plain parts: the screen only shows and fades them.
            app::RegisterUIClassAndComponent<RecordingChooser>("HeroTroopPage");
            app::RegisterUIClassAndComponent<RecordingChooser>("SoldierTroopPage");
        }
        AddText("ui_troop_title", "Troops");
        for (auto [id, level, type] : {std::tuple{1, 1, 3}, {2, 4, 2}, {3, 9, 1}, {4, 4, 1}}) {
            ExcelToProtobuf::Soldier row;
            row.set_id(id);
            row.set_level(level);
            row.set_type(type);
            AddRow("Table_Soldier", tables_test::Entry(id, row));
        }
        SetRows({{"UITroopsNew", 0, false}});
        std::ifstream in(std::string(TROOPS_SOURCE_DIR) + "/assets/templates/screens/UITroopsNew.json");
        std::stringstream s;
        s << in.rdbuf();
        ASSERT_FALSE(s.str().empty());
        AddTemplate("UITroopsNew", s.str());
        UsePack();
        TroopInstance::Instance().Init();
        TroopInstance::Instance().MainTroopID = 20001;
    }
    void OpenTroops() {
        app::UIManager::Instance().ShowUIAsync(UITroopsNew::kName, [this](const std::shared_ptr<engine::GameObject>& go) {
            screenGo = go;
            if (auto s = go ? go->GetComponent<UITroopsNew>() : nullptr) s->OnShow(app::UIComponent::NoData());
        });
        Step(2);
        ASSERT_NE(screenGo, nullptr);
        screen = screenGo->GetComponent<UITroopsNew>();
        ASSERT_NE(screen, nullptr);
    }
    void Details(const std::vector<std::pair<std::int32_t, std::int32_t>>& soldiers) {
        msg::troop::TroopDetailInfoNtf ntf;
        ntf.set_troopid(20001);
        for (auto [kind, upgrades] : soldiers) {
            auto* s = ntf.add_soldiers();
            s->set_soldiercfgid(kind);
            s->set_upgradecount(upgrades);
        }
        server->Inject(Code::Msg_Troop_TroopDetailInfoNtf, ntf);
    }
    static std::vector<std::int32_t> Order() {
        std::vector<std::int32_t> out;
        for (const auto& [kind, s] : TroopInstance::Instance().DicTroopSoldier) out.push_back(kind);
        return out;
    }
    std::shared_ptr<engine::GameObject> Page(const char* name) const { return screenGo->transform()->Find(std::string("Root/") + name)->gameObject(); }
    float Alpha(const char* name) const { return Page(name)->GetComponent<engine::CanvasGroup>()->alpha(); }
    static void Seconds(float s) { engine::FrameLoop::Instance().StepSeconds(s, 0.01f); }

    std::shared_ptr<engine::GameObject> screenGo;
    std::shared_ptr<UITroopsNew> screen;
    bool realPages = false;
};

TEST_F(TroopsNewTest, OpeningAsksForTheMainTroopOnceAndDetailsSortTheSoldiersAndShowTheHeroTab) {
    TroopInstance::Instance().MainTroopID = 0;  // not known yet: asked for all the same
    OpenTroops();
    auto asks = server->SentOf<msg::troop::TroopDetailInfoReq>(Code::Msg_Troop_TroopDetailInfoReq);
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0]->troopid(), 0);
    EXPECT_EQ(TroopInstance::Instance().ShowTroopIndex(), 1);
    EXPECT_EQ(screen->TroopNew_Page(), Page::NoPage);
    EXPECT_FALSE(screen->mRedPoint->activeSelf());

    Details({{1, 2}, {2, 2}, {3, 0}, {4, 2}});
    EXPECT_EQ(Order(), (std::vector<std::int32_t>{4, 2, 1, 3}));  // D, B, A, C
    EXPECT_EQ(screen->TroopNew_Page(), Page::HeroPage);
    // The red count follows on opening and on the detail screen's return, not on new details.
    EXPECT_FALSE(screen->mRedPoint->activeSelf());
    core::EventManager::Instance().Publish(core::CloseTroopDetails);
    EXPECT_TRUE(screen->mRedPoint->activeSelf());
    EXPECT_EQ(screen->mRedNumber->text(), "6");

    // Details with a kind without a row stop the screen's handler: the soldier tab stays.
    EXPECT_TRUE(screen->mSoldierBtn->Click());
    Details({{9, 12}});
    EXPECT_EQ(screen->TroopNew_Page(), Page::SoldierPage);
    // Open soldier details keep the soldier tab.
    TroopInstance::Instance().openToopsDetails = true;
    Details({{3, 12}});
    EXPECT_EQ(screen->TroopNew_Page(), Page::SoldierPage);
    TroopInstance::Instance().openToopsDetails = false;
    Details({{3, 12}});
    EXPECT_EQ(screen->TroopNew_Page(), Page::SoldierPage);  // later details keep the page shown
    core::EventManager::Instance().Publish(core::CloseTroopDetails);
    EXPECT_EQ(screen->mRedNumber->text(), "12");
}

TEST_F(TroopsNewTest, TabsSwitchedQuicklyLeaveTheLastOneShownAndTheOtherHidden) {
    OpenTroops();
    EXPECT_TRUE(screen->mHeroBtn->Click());
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(Alpha("mHeroTroopPage"), 1.0f);
    EXPECT_TRUE(screen->mSoldierBtn->Click());
    Seconds(0.1f);
    EXPECT_TRUE(screen->mHeroBtn->Click());
    Seconds(0.1f);
    EXPECT_TRUE(screen->mSoldierBtn->Click());
    EXPECT_TRUE(screen->mSoldierBtn->Click());  // the tab shown: nothing
    Seconds(0.6f);
    EXPECT_TRUE(Page("mSoldierTroopPage")->activeSelf());
    EXPECT_FLOAT_EQ(Alpha("mSoldierTroopPage"), 1.0f);
    EXPECT_FLOAT_EQ(Page("mSoldierTroopPage")->transform()->localScale().x, 1.0f);
    EXPECT_FALSE(Page("mHeroTroopPage")->activeSelf());
}

TEST_F(TroopsNewTest, TheChooserSlidesInFromHalfTheScreenAndOut) {
    engine::Screen::SetResolution(1920, 1080);
    OpenTroops();
    Listen(core::Troop_HeroList_ShowOrHide);
    auto chooser = std::dynamic_pointer_cast<RecordingChooser>(screen->mChooseHeroPage);
    ASSERT_NE(chooser, nullptr);
    auto rect = chooser->gameObject()->GetComponent<engine::RectTransform>();
    screen->ChooseHero(3);
    EXPECT_EQ(chooser->shows, 1);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, -960.0f);
    EXPECT_TRUE(TroopInstance::Instance().Troop_HeroList_ShowOrHide);
    Seconds(0.21f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 0.0f);
    screen->ShowChooseHeroPage(false);
    Seconds(0.31f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, -960.0f);
    EXPECT_TRUE(chooser->gameObject()->activeSelf());
    EXPECT_EQ(events.size(), 2u);
    EXPECT_TRUE(screen->mReturnBtn->Click());
    Step(2);
    EXPECT_EQ(app::UIManager::Instance().FindOpen(UITroopsNew::kName), nullptr);
    Details({{1, 1}});  // the closed screen no longer listens
}

// The chooser lies over the left half: the return button, the tabs and the slots take no press while
// it is in (a finger there lands on the chooser), and take presses again as it slides out.
TEST_F(TroopsNewTest, WhatTheChooserLiesOverTakesNoPressUntilItSlidesOut) {
    engine::Screen::SetResolution(1920, 1080);
    ExcelToProtobuf::Player_level level;
    level.set_id(1);
    level.set_troop_num(3);
    AddRow("Table_Player_level", tables_test::Entry(1, level));
    auto input = std::make_shared<engine::ScriptedInput>();
    engine::Input::SetSource(input);
    OpenTroops();
    auto list = std::dynamic_pointer_cast<features::troops::TroopListScrollView>(screen->mTroopListScrollView);
    ASSERT_NE(list, nullptr);
    const auto covered = [&] {
        std::vector<std::shared_ptr<engine::Button>> out{screen->mReturnBtn, screen->mHeroBtn, screen->mSoldierBtn};
        for (const auto& n : list->nodeList) out.push_back(n->gameObject()->GetComponent<features::troops::TroopListNode>()->mItemTypeBtn);
        return out;
    };
    screenGo->AddComponent<engine::Canvas>();  // on the screen as the client's interface root places it
    // What a finger's tap at the button's centre went down on; none when it did not land.
    const auto tapOn = [&](const std::shared_ptr<engine::Button>& b) -> const engine::UIInput::Outcome* {
        if (!input->TapOn(0, *b->gameObject())) return nullptr;
        Step(3);
        const auto* last = engine::UIInput::Last(0);
        return last && last->ended ? last : nullptr;
    };
    ASSERT_EQ(covered().size(), 6u);
    for (const auto& b : covered()) EXPECT_TRUE(b->IsInteractable()) << b->GetName();

    screen->ChooseHero(3);
    Seconds(0.21f);
    for (const auto& b : covered()) {
        EXPECT_FALSE(b->IsInteractable()) << b->GetName();
        EXPECT_FALSE(b->Click()) << b->GetName();
    }
    const auto* under = tapOn(screen->mSoldierBtn);
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->topmost, "mChooseHeroPage");
    EXPECT_EQ(under->tapped.lock(), nullptr);
    EXPECT_EQ(screen->TroopNew_Page(), Page::NoPage);
    // The screen shown again while it is in: its slots, made afresh, come covered as well.
    screen->OnShow(app::UIComponent::NoData());
    ASSERT_EQ(covered().size(), 6u);
    for (const auto& b : covered()) EXPECT_FALSE(b->IsInteractable()) << b->GetName();

    screen->ShowChooseHeroPage(false);
    for (const auto& b : covered()) EXPECT_TRUE(b->IsInteractable()) << b->GetName();
    Seconds(0.31f);
    const auto* bare = tapOn(screen->mSoldierBtn);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->tapped.lock().get(), screen->mSoldierBtn.get());
    EXPECT_EQ(screen->TroopNew_Page(), Page::SoldierPage);
    // In again and out before it got there: the last slide decides.
    screen->ChooseHero(1);
    Seconds(0.1f);
    screen->ShowChooseHeroPage(false);
    Seconds(0.31f);
    ASSERT_NE(tapOn(screen->mReturnBtn), nullptr);
    Step(2);
    EXPECT_EQ(app::UIManager::Instance().FindOpen(UITroopsNew::kName), nullptr);
}

TEST_F(TroopsNewTest, TheSlotListShowsEverySlotFreeLockedOrHoldingATroopAndATapShowsItOrTipsItsLevel) {
    for (auto [id, troops] : {std::tuple{1, 2}, {5, 2}, {12, 4}}) {
        ExcelToProtobuf::Player_level row;
        row.set_id(id);
        row.set_troop_num(troops);
        AddRow("Table_Player_level", tables_test::Entry(id, row));
    }
    AddText("tips_troop_deputy_unlock", "Opens at level {0}");
    app::PlayerInfoInstance::Instance().FamilyLevel = 1;
    auto hero = [](std::int32_t cfgId, std::int64_t troop) {
        msg::structs::HeroInfo h;
        h.set_cfgid(cfgId);
        h.set_troopid(troop);
        h.set_ischief(true);
        TroopInstance::Instance().DicHeroAll.insert({cfgId, std::make_shared<const msg::structs::HeroInfo>(h)});
    };
    hero(7, 20001);
    hero(8, 20002);
    TroopInstance::Instance().ListSubTroopID = {20002};
    OpenTroops();
    auto list = std::dynamic_pointer_cast<features::troops::TroopListScrollView>(screen->mTroopListScrollView);
    ASSERT_NE(list, nullptr);
    // One node a slot up to the table's most troops (4), at each opening and at each show.
    list->OnShow(app::UIComponent::NoData());
    ASSERT_EQ(list->dataList.size(), 4u);
    ASSERT_EQ(list->nodeList.size(), 4u);
    auto node = [&](std::size_t i) { return list->nodeList[i]->gameObject()->GetComponent<features::troops::TroopListNode>(); };
    auto on = [](const std::shared_ptr<engine::Image>& img) { return img->gameObject()->activeSelf(); };
    struct Drawn { std::int32_t index; bool choose, img, add, black; };
    for (const auto& want : {Drawn{1, true, true, false, false},    // the main troop, shown
                             Drawn{2, false, true, false, false},   // extra troop 20002 with its chief
                             Drawn{3, false, false, true, true},    // locked at level 1 (two troops)
                             Drawn{4, false, false, true, true}}) {
        auto n = node(static_cast<std::size_t>(want.index - 1));
        SCOPED_TRACE(want.index);
        EXPECT_EQ(n->Index, want.index);
        EXPECT_EQ(on(n->mChoose), want.choose);
        EXPECT_EQ(on(n->mImg), want.img);
        EXPECT_EQ(on(n->mAdd), want.add);
        EXPECT_EQ(on(n->mBlack), want.black);
    }
    server->ClearSent();
    EXPECT_TRUE(node(0)->mItemTypeBtn->Click());  // the slot shown: nothing
    EXPECT_TRUE(server->sent().empty());

    Listen(core::TroopIndex_Choose);
    EXPECT_TRUE(node(2)->mItemTypeBtn->Click());
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>{"Opens at level 12"}));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(node(1)->mItemTypeBtn->Click());
    EXPECT_EQ(TroopInstance::Instance().ShowTroopIndex(), 2);
    const auto asks = server->SentOf<msg::troop::TroopDetailInfoReq>(Code::Msg_Troop_TroopDetailInfoReq);
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0]->troopid(), 20002);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(on(node(1)->mChoose));
    EXPECT_FALSE(on(node(0)->mChoose));

    // Level 5 opens slot 2 only; the troop dismissed leaves it free: a plus, and a tap sends nothing.
    app::PlayerInfoInstance::Instance().FamilyLevel = 5;
    msg::troop::TroopListNtf list1;
    list1.set_maintroopid(20001);
    server->Inject(Code::Msg_Troop_TroopListNtf, list1);
    EXPECT_TRUE(on(node(1)->mAdd));
    EXPECT_FALSE(on(node(1)->mBlack));
    EXPECT_FALSE(on(node(1)->mImg));
    EXPECT_TRUE(node(0)->mItemTypeBtn->Click());
    server->ClearSent();
    EXPECT_TRUE(node(1)->mItemTypeBtn->Click());
    EXPECT_EQ(TroopInstance::Instance().ShowTroopID, 0);
    EXPECT_TRUE(server->sent().empty());
}

TEST_F(TroopsNewTest, SlotAndTroopCountsFromOutsideAreKeptInBounds) {
    using features::troops::TroopListScrollView;
    EXPECT_EQ(TroopListScrollView::SlotCount(), 1);  // no table: the main troop's slot
    for (auto [id, troops] : {std::tuple{1, -3}, {2, 0}}) {
        ExcelToProtobuf::Player_level row;
        row.set_id(id);
        row.set_troop_num(troops);
        AddRow("Table_Player_level", tables_test::Entry(id, row));
    }
    EXPECT_EQ(TroopListScrollView::SlotCount(), 1);
    ExcelToProtobuf::Player_level huge;
    huge.set_id(3);
    huge.set_troop_num(INT32_MAX);
    AddRow("Table_Player_level", tables_test::Entry(3, huge));
    EXPECT_EQ(TroopListScrollView::SlotCount(), TroopListScrollView::kMaxSlots);

    msg::troop::TroopListNtf many;
    many.set_maintroopid(20001);
    for (int i = 0; i < 1000; ++i) many.add_exttroopids(30000 + i);
    server->Inject(Code::Msg_Troop_TroopListNtf, many);
    ASSERT_EQ(TroopInstance::Instance().ListSubTroopID.size(), TroopInstance::kMaxExtTroops);
    EXPECT_EQ(TroopInstance::Instance().ListSubTroopID.back(), 30000 + static_cast<std::int64_t>(TroopInstance::kMaxExtTroops) - 1);
    TroopInstance::Instance().SetShowTroopIndex(TroopListScrollView::kMaxSlots + 1);  // past every troop
    EXPECT_EQ(TroopInstance::Instance().ShowTroopID, 0);
}

// The real pages on the shipped template and a finger on the screen: which page shows, which pages
// stand active, and what a tap at each of the pages' slots (the hero places, the soldier kinds)
// presses, however the troop's details come.
class TroopPagesTest : public TroopsNewTest {
protected:
    struct Slot {
        std::string path;    // below Root
        bool hero;           // on the hero page, else on the soldier page
        engine::Vector2 at;  // its centre while its page shows
    };
    void SetUp() override {
        realPages = true;
        TroopsNewTest::SetUp();
        if (HasFatalFailure()) return;
        engine::Screen::SetResolution(1920, 1080);
        engine::Input::SetSource(input);
        for (int p = 1; p <= features::troops::HeroTroopPage::kPlaces; ++p) {
            slots.push_back({"mHeroTroopPage/Left/mHeroBtnList/" + std::to_string(p), true, {}});
        }
        for (const char* kind : {"mInfantry", "mCavalry", "mArcher", "mCaster"}) {
            slots.push_back({std::string("mSoldierTroopPage/Left/") + kind, false, {}});
        }
        // Where each slot lies while its page shows, from an opening of its own.
        Open();
        if (HasFatalFailure()) return;
        for (auto shown : {Page::HeroPage, Page::SoldierPage}) {
            screen->SetTroopNew_Page(shown);
            Seconds(1.0f);
            for (auto& slot : slots) {
                if (slot.hero != (shown == Page::HeroPage)) continue;
                const auto centre = engine::ScriptedInput::CentreOf(*Page(slot.path.c_str()));
                ASSERT_TRUE(centre) << slot.path;
                slot.at = *centre;
            }
        }
        Close();
    }
    void TearDown() override {
        engine::UIInput::SetTapGate(nullptr);
        TroopsNewTest::TearDown();
    }
    void Open() {
        OpenTroops();
        if (screenGo) screenGo->AddComponent<engine::Canvas>();  // on the screen as the client's interface root places it
    }
    void Close() {
        ASSERT_TRUE(screen->mReturnBtn->Click());
        Step(2);
        screenGo.reset();
        screen.reset();
    }
    // The troop's details: 5 infantry (kind 3, of type 1).
    void Answer() {
        msg::troop::TroopDetailInfoNtf ntf;
        ntf.set_troopid(20001);
        auto* s = ntf.add_soldiers();
        s->set_soldiercfgid(3);
        s->set_count(5);
        server->Inject(Code::Msg_Troop_TroopDetailInfoNtf, ntf);
    }
    std::shared_ptr<engine::Button> ButtonOf(const Slot& slot) const { return Page(slot.path.c_str())->GetComponent<engine::Button>(); }
    // The page a control lies on: none when it lies on neither.
    std::shared_ptr<engine::GameObject> PageOf(const engine::Selectable& control) const {
        for (auto t = control.transform(); t; t = t->parent()) {
            for (const char* name : {"mHeroTroopPage", "mSoldierTroopPage"}) {
                if (t->gameObject() == Page(name)) return t->gameObject();
            }
        }
        return nullptr;
    }
    // What a finger's tap at the point presses; the press itself is held back, so that one tap's
    // effect (the chooser sliding in, the detail screen opening) does not change what the next meets.
    const engine::Selectable* Pressed(engine::Vector2 at) {
        const engine::Selectable* pressed = nullptr;
        engine::UIInput::SetTapGate([&pressed](const engine::Selectable& target, const engine::Vector2&) {
            pressed = &target;
            return false;
        });
        input->Tap(0, at);
        Step(3);
        engine::UIInput::SetTapGate(nullptr);
        return pressed;
    }
    // At this moment, whatever a touch at a slot would press lies on no page, or on one that
    // stands active and can be seen; false after a failure.
    bool OnlySeenPagesTakeTouches(const std::string& when) {
        bool held = true;
        for (const auto& slot : slots) {
            const auto landing = engine::UIInput::At(slot.at);
            if (!landing.target || !engine::UIInput::TakesTouches(*landing.target)) continue;
            const auto page = PageOf(*landing.target);
            if (!page) continue;
            const float alpha = page->GetComponent<engine::CanvasGroup>()->alpha();
            if (page->activeInHierarchy() && alpha > 0.0f) continue;
            ADD_FAILURE() << when << ": a touch at " << slot.path << " lands on " << landing.target->gameObject()->GetName() << " of "
                          << page->GetName() << " at alpha " << alpha;
            held = false;
        }
        return held;
    }

    std::shared_ptr<engine::ScriptedInput> input = std::make_shared<engine::ScriptedInput>();
    std::vector<Slot> slots;
};

TEST_F(TroopPagesTest, WhenEverTheDetailsComeOnlyThePageShownTakesTapsAndALateAnswerKeepsThePage) {
    enum class Act { Answer, TapSoldierTab, Wait };
    struct Move {
        Act act;
        float seconds = 0.0f;
    };
    struct Case {
        const char* name;
        bool detailOpen;  // a soldier's detail screen open over the troop screen
        std::vector<Move> moves;
        UITroopsNew::UITroopNew_Page shown;
        bool heroEverActive;
    };
    const Move answer{Act::Answer}, tab{Act::TapSoldierTab}, entrance{Act::Wait, 1.0f};
    const std::vector<Case> cases = {
        {"answered before the entrance ends", false, {answer, entrance}, Page::HeroPage, true},
        {"answered after the entrance", false, {entrance, answer, entrance}, Page::HeroPage, true},
        {"no answer yet", false, {entrance}, Page::NoPage, false},
        {"answered right after a tab tap", false, {entrance, tab, answer, entrance}, Page::SoldierPage, false},
        {"answered while the tapped page comes in", false, {entrance, tab, {Act::Wait, 0.25f}, answer, entrance}, Page::SoldierPage, false},
        {"answered twice, the second after a tab tap", false, {answer, entrance, tab, entrance, answer, entrance}, Page::SoldierPage,
         true},
        {"answered twice before the entrance ends", false, {answer, answer, entrance}, Page::HeroPage, true},
        {"answered with a soldier's detail screen open", true, {answer, entrance}, Page::SoldierPage, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& store = TroopInstance::Instance();
        store.DicTroopSoldier.clear();
        store.openToopsDetails = c.detailOpen;
        Open();
        ASSERT_NE(screen, nullptr);
        bool heroEverActive = false;
        bool held = true;  // the first moment that breaks it is enough to tell
        const auto watch = [&](const std::string& when) {
            heroEverActive = heroEverActive || Page("mHeroTroopPage")->activeSelf();
            if (held) held = OnlySeenPagesTakeTouches(when);
        };
        watch("opened");
        int answers = 0;
        for (const auto& m : c.moves) {
            switch (m.act) {
                case Act::Answer:
                    Answer();
                    ++answers;
                    watch("answer " + std::to_string(answers));
                    break;
                case Act::TapSoldierTab: {
                    ASSERT_TRUE(input->TapOn(0, *screen->mSoldierBtn->gameObject()));
                    Step(3);
                    const auto* last = engine::UIInput::Last(0);
                    ASSERT_TRUE(last && last->ended);
                    EXPECT_EQ(last->tapped.lock(), screen->mSoldierBtn);
                    watch("the soldier tab tapped");
                    break;
                }
                case Act::Wait:
                    for (float t = 0.05f; t <= m.seconds + 0.001f; t += 0.05f) {
                        Seconds(0.05f);
                        watch("after " + std::to_string(t) + " s");
                    }
                    break;
            }
        }
        EXPECT_EQ(screen->TroopNew_Page(), c.shown);
        EXPECT_EQ(heroEverActive, c.heroEverActive);
        const bool hero = c.shown == Page::HeroPage;
        const bool soldier = c.shown == Page::SoldierPage;
        EXPECT_EQ(Page("mHeroTroopPage")->activeSelf(), hero);
        EXPECT_EQ(Page("mSoldierTroopPage")->activeSelf(), soldier);
        if (hero) {
            EXPECT_FLOAT_EQ(Alpha("mHeroTroopPage"), 1.0f);
        }
        if (soldier) {
            EXPECT_FLOAT_EQ(Alpha("mSoldierTroopPage"), 1.0f);
            // Drawn with the troop's details, whichever came first, the tap or the answer.
            EXPECT_FLOAT_EQ(Page("mSoldierTroopPage/Left/mInfantry/Img")->GetComponent<engine::Image>()->color().r, 1.0f);
        }
        // A tap at each slot presses that slot on the page shown, and nothing of a page not shown.
        for (const auto& slot : slots) {
            const auto* pressed = Pressed(slot.at);
            const bool onShown = slot.hero ? hero : soldier;
            if (onShown) {
                EXPECT_EQ(pressed, ButtonOf(slot).get()) << slot.path;
                continue;
            }
            if (!pressed) continue;
            const auto page = PageOf(*pressed);
            const auto shownPage = hero ? Page("mHeroTroopPage") : soldier ? Page("mSoldierTroopPage") : nullptr;
            EXPECT_TRUE(!page || page == shownPage) << "a tap at " << slot.path << " presses " << pressed->gameObject()->GetName();
        }
        Close();
    }
    // Closed by a tap on its return while one page fades out and the other in: the fades end
    // with the screen.
    Open();
    ASSERT_NE(screen, nullptr);
    Answer();
    Seconds(1.0f);
    ASSERT_TRUE(screen->mSoldierBtn->Click());
    Seconds(0.2f);
    ASSERT_TRUE(input->TapOn(0, *screen->mReturnBtn->gameObject()));
    Step(3);
    screenGo.reset();  // nothing of the test's keeps the closed screen alive
    screen.reset();
    EXPECT_EQ(app::UIManager::Instance().FindOpen(UITroopsNew::kName), nullptr);
    Seconds(1.0f);
}

}  // namespace
