/*
 * Drives the hero main screen end to end: presses go to its buttons or page handlers, server
 * pushes are injected, and results are read from the node tree, the hero store and the messages
 * the test server received. SetUp fills tables and store and ships the screens; a test may still
 * change the store before OpenMain builds the screen from it. The chosen hero and the lock flag
 * live in TroopInstance, which the list, the detail page and the partner page share, so tests set
 * and read them there. Waits step frames and are picked to fall just before or after an
 * animation's end.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/state/PlayerInfoInstance.h"
#include "app/util/ColorInstance.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/heroes/ui/HeroDetailPage.h"
#include "features/heroes/ui/NewHeroListNode.h"
#include "features/heroes/ui/NewHeroListScrollView.h"
#include "features/heroes/ui/SelectPartnerItemNode.h"
#include "features/heroes/ui/SelectPartnerPage.h"
#include "features/heroes/ui/SelectPartnerScrollView.h"
#include "features/heroes/ui/UIHeroLevelUp.h"
#include "features/heroes/ui/UIHeroMain.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "protocol/MsgCode.h"
#include "protocol/troop.pb.h"
#include "tables/system/Local_color.pb.h"
#include "tests/features/heroes_ui/HeroUiFixture.h"

namespace {

using features::heroes::ui::HeroDetailPage;
using features::heroes::ui::UIHeroMain;
using heroesuitest::HeroUiFixture;
using heroesuitest::TroopInstance;
using Code = msg::MsgCode;
using Tab = UIHeroMain::UIHeroMainTab;

constexpr const char* kDetail = "Root/mHeroDetailPage";

// Heroes 7 (chief, quality 5, level 28), 8 (quality 3) and 9 (quality 4); hero levels 1 to 40 need
// 100 experience each; the player's level 1 caps heroes at 30, level 2 at 40. Experience items 101
// (2.5 each) and 102 (100 each).
class HeroMainTest : public HeroUiFixture {
protected:
    void SetUp() override {
        HeroUiFixture::SetUp();
        AddHero(7, 5);
        AddHero(8, 3);
        AddHero(9, 4);
        for (std::int32_t l = 1; l <= 40; ++l) AddHeroLevel(l, 100);
        AddPlayerLevel(1, 1, 1, 30, 10);
        AddPlayerLevel(2, 2, 2, 40, 10);
        // At level 1 the cap is 30, so the chief at level 28 has two levels, or 200 experience,
        // left to gain. The preview and auto-fill tests count on that distance.
        app::PlayerInfoInstance::Instance().FamilyLevel = 1;
        AddExpItem(101, 2.5f);
        AddExpItem(102, 100.0f);
        AddTip(1, "tips_hero_upgrade_level_no_item");
        AddText("ui_hero_txt_01", "Unlocks at player level {0}");
        // Only the first entry spells out std::tuple: it fixes the element type of the list, and
        // the bare braces after it convert to that type.
        for (auto [id, key, color] : {std::tuple{1, "white_03", "FFFFFF"}, {2, "red_02", "FF0000"}}) {
            ExcelToProtobuf::Local_color row;
            row.set_id(id);
            row.set_key(key);
            row.set_color(color);
            AddRow("Table_Local_color", tables_test::Entry(id, row));
        }
        UseScreens({"UIHeroMain", "UIHeroLevelUp"});
        // The fraction of property 2003 is there on purpose: the page must show 55.9 as 55, so a
        // display that rounds to 56 fails the opening test.
        auto h7 = Hero(7, 1, true);
        h7.set_level(28);
        h7.set_starlevel(2);
        h7.set_power(900);
        (*h7.mutable_props())[2003] = 55.9f;
        Own(h7, true);
        Own(Hero(8, 0));
        Own(Hero(9, 0));
        TroopInstance::Instance().ListViceHero = {9};
        TroopInstance::Instance().Init();
    }
    // Hands its results over through members because a gtest ASSERT can only stand in a function
    // that returns void. Whatever the test changes in the store for the first drawing has to be
    // changed before this call.
    void OpenMain() {
        screen = Open(UIHeroMain::kName);
        ASSERT_NE(screen, nullptr);
        main = screen->GetComponent<UIHeroMain>();
        ASSERT_NE(main, nullptr);
        detail = std::dynamic_pointer_cast<HeroDetailPage>(main->mHeroDetailPage);
        ASSERT_NE(detail, nullptr);
    }
    // Uses at(), so an item that the page lists no cell for throws here instead of yielding a null
    // cell.
    std::shared_ptr<engine::GameObject> Cell(std::int32_t id) const { return detail->Dic_ExpItem.at(id); }
    // Presses one at a time through the page's own handler, so the held count and the level cap
    // are applied by the page and not by the test. More presses than the page accepts are allowed.
    void Add(std::int32_t id, int times) {
        for (int i = 0; i < times; ++i) detail->BtnExpAdd(Cell(id));
    }
    std::string Detail(const std::string& path) const { return TextAt(screen, std::string(kDetail) + "/" + path); }
    // Builds the expected highlight with the same NameAddColor the app offers, so the tests fix
    // the colour (255, 235, 4 out of 255) but not the markup around it.
    static std::string Hi(const std::string& s) {
        return app::ColorInstance::Instance().NameAddColor(s, engine::Color(1.0f, 0.92156863f, 0.015686275f, 1.0f));
    }
    // Reads one value per list node, in list order. "badge" gives the number on the node, or "-"
    // while its count root is hidden; any other word gives the hero ids, with 0 for a node that
    // has no hero.
    std::vector<std::string> Nodes(const char* what) const {
        std::vector<std::string> out;
        for (const auto& node : main->mNewHeroListScrollView->nodeList) {
            auto n = node->gameObject()->GetComponent<features::heroes::ui::NewHeroListNode>();
            if (std::string(what) == "badge") {
                out.push_back(n->mCountRoot->activeSelf() ? n->mItemCount->text() : "-");
            } else {
                out.push_back(std::to_string(n->heroInfo ? n->heroInfo->cfgid() : 0));
            }
        }
        return out;
    }
    // Arrives like a server push, so the app's own handlers update the store and the pages. Own,
    // in contrast, writes the store directly and publishes nothing.
    void HeroNtf(const msg::structs::HeroInfo& h) {
        msg::troop::HeroNtf ntf;
        *ntf.mutable_hero() = h;
        server->Inject(Code::Msg_Troop_HeroNtf, ntf);
    }

    std::shared_ptr<engine::GameObject> screen;
    std::shared_ptr<UIHeroMain> main;
    std::shared_ptr<HeroDetailPage> detail;
};

// Starts with hero 8 chosen to show that opening the screen puts the choice back on the chief,
// hero 7.
TEST_F(HeroMainTest, OpeningShowsTheInfoTabForTheChiefAndTabsSwitchWithTheirTimings) {
    TroopInstance::Instance().HeroAllChoose = 8;
    OpenMain();
    EXPECT_EQ(main->tab(), Tab::Info);
    EXPECT_EQ(TroopInstance::Instance().HeroAllChoose, 7);
    auto page = main->mHeroDetailPage->gameObject();
    auto group = page->GetComponent<engine::CanvasGroup>();
    EXPECT_TRUE(page->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);  // the appearance waits 0.15 s
    // Half a second has now passed in total, enough for the 0.15 s delay and the fade and scaling
    // that follow it.
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(page->transform()->localScale().x, 1.0f);
    EXPECT_EQ(Detail("AttackTextRoot/mAttackText"), "900");
    EXPECT_EQ(Detail("Info/Power/mPowerNum"), "55");
    // Quality 5: the orange background.
    EXPECT_EQ(screen->transform()->Find("Root/BG/BG0")->gameObject()->GetComponent<engine::RawImage>()->texture(),
              "UI_Hero_Bg_Orange01");
    // The attribute tab turns to the selected colour in 0.15 s.
    auto label = main->mAttributeText;
    EXPECT_NEAR(label->color().r, UIHeroMain::kSelected[0], 1e-5);

    // The current tab again changes nothing; Equip fades the detail page out while it waits 0.25 s.
    EXPECT_TRUE(main->mAttributeBtn->Click());
    EXPECT_EQ(main->tab(), Tab::Info);
    EXPECT_TRUE(main->mEquipBtn->Click());
    EXPECT_EQ(main->tab(), Tab::Equip);
    // 0.2 s lies inside the 0.25 s wait: the page is partly faded but still active. The next 0.2 s
    // passes the end of the wait, and only then is the page switched off.
    Seconds(0.2f);
    EXPECT_TRUE(page->activeSelf());
    EXPECT_LT(group->alpha(), 1.0f);
    Seconds(0.2f);
    EXPECT_FALSE(page->activeSelf());
    // Back on Info the level-up panel starts closed again.
    detail->IsShowUpgrade = true;
    // The flag was set by hand just before, so the closed panel proves that entering the tab
    // resets it, not that it was never opened.
    EXPECT_TRUE(main->mAttributeBtn->Click());
    EXPECT_FALSE(detail->IsShowUpgrade);
    EXPECT_FALSE(ActiveAt(screen, std::string(kDetail) + "/mConsume"));
}

// The shipped screen's back layers carry the drifting backgrounds: one falls slowly, one slides
// a texture width a second.
TEST_F(HeroMainTest, TheShippedBackgroundLayersDriftWhileTheScreenIsOpen) {
    OpenMain();
    auto layer = [this](const char* path) {
        return screen->transform()->Find(path)->gameObject()->GetComponent<engine::RawImage>();
    };
    auto falling = layer("Root/BG/BG1");
    auto sliding = layer("Root/BG/BG2");
    ASSERT_NE(falling, nullptr);
    ASSERT_NE(sliding, nullptr);
    // Copies of the starting rectangles, to compare with after a second of frames. Each layer may
    // move along one axis only: BG1 in y with x staying 0, BG2 in x with y unchanged.
    const engine::Vector4 f0 = falling->uvRect();
    const engine::Vector4 s0 = sliding->uvRect();
    Seconds(1.0f);
    EXPECT_LT(falling->uvRect().y, f0.y - 0.01f);
    EXPECT_FLOAT_EQ(falling->uvRect().x, 0.0f);
    // The bound is half a texture width for an expected full one, so the test checks direction and
    // rough speed without depending on exact frame times.
    EXPECT_LT(sliding->uvRect().x, s0.x - 0.5f);
    EXPECT_FLOAT_EQ(sliding->uvRect().y, s0.y);
}

// The chief carries 1 and the vice hero 9 carries 2, while hero 8 is neither and has no number.
// Hero 8 is also the new hero, so one touch can check both the choice and the removal from the new
// list.
TEST_F(HeroMainTest, TheHeroListNumbersChiefAndViceHeroesAndATouchChoosesWithTheRedDotOfANewHero) {
    TroopInstance::Instance().ListNewHero = {8};
    OpenMain();
    EXPECT_EQ(Nodes("id"), (std::vector<std::string>{"7", "8", "9"}));
    EXPECT_EQ(Nodes("badge"), (std::vector<std::string>{"1", "-", "2"}));
    // Lets the scaling finish before sizes are compared: the chosen node ends at 1.2, the others
    // at 0.85 under their shade.
    Seconds(0.3f);
    auto node = [&](int i) {
        return main->mNewHeroListScrollView->nodeList[static_cast<std::size_t>(i)]->gameObject()
            ->GetComponent<features::heroes::ui::NewHeroListNode>();
    };
    EXPECT_FLOAT_EQ(node(0)->mItemTypeBtn->transform()->localScale().x, 1.2f);
    EXPECT_FLOAT_EQ(node(1)->mItemTypeBtn->transform()->localScale().x, 0.85f);
    EXPECT_TRUE(node(1)->mShade03->gameObject()->activeSelf());

    // Locked by a star-up: nothing moves.
    TroopInstance::Instance().UIHeroMainBanBtn = true;
    // The button takes the press even while the lock is set; it is the choice in the store that
    // must stay at 7.
    EXPECT_TRUE(node(1)->mItemTypeBtn->Click());
    EXPECT_EQ(TroopInstance::Instance().HeroAllChoose, 7);
    TroopInstance::Instance().UIHeroMainBanBtn = false;

    EXPECT_TRUE(node(1)->mItemTypeBtn->Click());
    EXPECT_EQ(TroopInstance::Instance().HeroAllChoose, 8);
    // Hero 8 was the only entry, and it has to leave the list with the touch itself, before a
    // frame is stepped.
    EXPECT_TRUE(TroopInstance::Instance().ListNewHero.empty());
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(node(1)->mItemTypeBtn->transform()->localScale().x, 1.2f);
    EXPECT_FALSE(node(1)->mShade03->gameObject()->activeSelf());
    // Quality 3: the purple background; the detail page redrew for hero 8.
    EXPECT_EQ(screen->transform()->Find("Root/BG/BG1")->gameObject()->GetComponent<engine::RawImage>()->texture(),
              "UI_Hero_Bg_Purple02");
    // The touch went to the list, yet the detail page holds hero 8: the pages follow the shared
    // choice in the store.
    EXPECT_EQ(detail->heroInfo->cfgid(), 8);
}

TEST_F(HeroMainTest, TheLevelUpPreviewTruncatesOncePerKindCapsTheLevelsAndTheRequestCarriesEveryItem) {
    Hold(101, 10);
    Hold(102, 10);
    OpenMain();
    EXPECT_FALSE(ActiveAt(screen, std::string(kDetail) + "/mConsume"));
    // The first press opens the cost panel and sends nothing.
    EXPECT_TRUE(detail->mUpBtn->Click());
    EXPECT_TRUE(ActiveAt(screen, std::string(kDetail) + "/mConsume"));
    EXPECT_TRUE(server->SentOf<msg::troop::HeroLevelUpReq>(Code::Msg_Troop_HeroLevelUpReq).empty());

    Add(101, 3);  // 3 x 2.5 = 7.5, taken as 7
    // The fraction is dropped after multiplying: 3 x 2.5 gives 7, while truncating each item first
    // would give 3 x 2 = 6.
    EXPECT_EQ(Detail("Slider/mExp"), "0" + Hi("+7") + "/100");
    EXPECT_EQ(Detail("Info/mHeroDetailDetailBtn/mDetailText"), "CLEAR");
    EXPECT_EQ(TextAt(Cell(101), "mNum"), Hi("3/10"));
    Add(102, 5);  // five levels' worth at level 28 under the cap of 30
    // The choice is worth 7 + 500 = 507 experience, which would pass five levels at 100 each. The
    // preview stops at the cap, so it shows +2 and a target of 30, while the five items stay
    // chosen and appear in the request below.
    EXPECT_EQ(Detail("Slider/mSliderTitle"), "Lv.28" + Hi("+2"));
    EXPECT_EQ(detail->TargetLevel, 30);
    // Three are chosen already and ten are held, so of these twenty presses only seven count.
    Add(101, 20);  // never beyond the held count
    EXPECT_EQ(detail->Dic_ExpChoose.at(101), 10);
    detail->BtnExpSub(Cell(101));
    EXPECT_EQ(detail->Dic_ExpChoose.at(101), 9);

    // The panel is open and items are chosen, so this press sends. The order of the items, 101
    // before 102, is part of what is checked.
    EXPECT_TRUE(detail->mUpBtn->Click());
    const auto sent = server->SentOf<msg::troop::HeroLevelUpReq>(Code::Msg_Troop_HeroLevelUpReq);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->heroid(), 7);
    ASSERT_EQ(sent[0]->costitems_size(), 2);
    EXPECT_EQ(sent[0]->costitems(0).itemcfgid(), 101);
    EXPECT_EQ(sent[0]->costitems(0).count(), 9);
    EXPECT_EQ(sent[0]->costitems(1).itemcfgid(), 102);
    EXPECT_EQ(sent[0]->costitems(1).count(), 5);
    // The choice is emptied at the press, without waiting for an answer, so the button text
    // returns to AUTO and a repeated press has nothing to send.
    EXPECT_TRUE(detail->Dic_ExpChoose.empty());
    EXPECT_EQ(Detail("Info/mHeroDetailDetailBtn/mDetailText"), "AUTO");
    // Nothing chosen: the no-item tip.
    EXPECT_TRUE(detail->mUpBtn->Click());
    EXPECT_EQ(tipRoot->Tips().size(), 1u);
}

// One button does both jobs: with nothing chosen it fills, with something chosen it clears.
TEST_F(HeroMainTest, AutoFillsAndClearEmpties) {
    OpenMain();
    detail->OnButtonClick_mHeroDetailDetailBtn();  // nothing held: nothing chosen
    EXPECT_TRUE(detail->Dic_ExpChoose.empty());
    EXPECT_EQ(Detail("Info/mHeroDetailDetailBtn/mDetailText"), "AUTO");
    // Added while the screen is open and without an event, so the fill has to look up the held
    // items at the moment of the press.
    Hold(102, 3);
    detail->OnButtonClick_mHeroDetailDetailBtn();
    EXPECT_EQ(detail->Dic_ExpChoose.at(102), 2);  // 200 experience to the cap of 30
    EXPECT_EQ(Detail("Info/mHeroDetailDetailBtn/mDetailText"), "CLEAR");
    detail->OnButtonClick_mHeroDetailDetailBtn();
    EXPECT_TRUE(detail->Dic_ExpChoose.empty());
}

// Replaces the chief before opening with one that stands at the cap of 30. Level 2 is the first
// player level with a higher cap, 40, so the notice must name 2.
TEST_F(HeroMainTest, AtTheCapTheNoticeNamesTheLevelThatLiftsItAndNothingCanBeChosenOrSent) {
    auto h = Hero(7, 1, true);
    h.set_level(30);
    Own(h, true);
    Hold(101, 10);
    OpenMain();
    EXPECT_TRUE(ActiveAt(screen, std::string(kDetail) + "/mLevelLimitText"));
    EXPECT_EQ(Detail("mLevelLimitText/mLevelLimitText1"), "Unlocks at player level 2");
    EXPECT_FLOAT_EQ(detail->mUpBtn->gameObject()->GetComponent<engine::CanvasGroup>()->alpha(), 0.5f);
    // Here the button itself refuses the press, unlike the lock tests, where Click returns true
    // and the effect is missing.
    EXPECT_FALSE(detail->mUpBtn->Click());
    Add(101, 2);
    EXPECT_TRUE(detail->Dic_ExpChoose.empty());
    detail->OnButtonClick_mHeroDetailDetailBtn();
    // Exactly one tip, from the auto button: neither the refused press nor the two tries to add an
    // item raised one.
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>{"Unlocks at player level 2"}));
    EXPECT_TRUE(server->SentOf<msg::troop::HeroLevelUpReq>(Code::Msg_Troop_HeroLevelUpReq).empty());
}

TEST_F(HeroMainTest, OnlyTheHeroOfTheRequestInFlightTakesTheAfterSnapshotAndOnlyOnce) {
    Hold(102, 10);
    OpenMain();
    // The first press only opens the cost panel. The item has to be added after it, and the second
    // press sends the request that the pushes below answer.
    detail->mUpBtn->Click();
    Add(102, 1);
    detail->mUpBtn->Click();
    // Another hero levels up: the page redraws, no pop-up.
    auto other = Hero(8, 0);
    other.set_level(2);
    HeroNtf(other);
    Step(2);
    EXPECT_EQ(app::UIManager::Instance().FindOpen("UIHeroLevelUp"), nullptr);
    // The hero of the request: the pop-up, once.
    auto h = *TroopInstance::Instance().DicHeroAll.at(7);
    // One item of 100 experience lifts level 28 to 29, the number the pop-up must show.
    h.set_level(29);
    HeroNtf(h);
    Step(2);
    auto popup = app::UIManager::Instance().FindOpen("UIHeroLevelUp");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(TextAt(popup, "Root/Info/Level/TextRoot/Arrow"), "29");
    app::UIManager::Instance().CloseUI("UIHeroLevelUp");
    // A further push for the same hero, with no request open any more: the page must show the new
    // 50/100, but the pop-up must not come back.
    h.set_exp(50);
    HeroNtf(h);
    Step(2);
    EXPECT_EQ(app::UIManager::Instance().FindOpen("UIHeroLevelUp"), nullptr);
    EXPECT_EQ(Detail("Slider/mExp"), "50/100");
}

TEST_F(HeroMainTest, TheLockKeepsTheScreenOpenAndClosingDropsEveryEquipChangeSubscriber) {
    OpenMain();
    int calls = 0;
    // A subscriber of the test's own, not of the screen. That it is gone after closing shows that
    // closing empties the event's whole list, not only the pages' entries.
    core::EventManager::Instance().Subscribe(core::HeroEquipChange, core::MyEventAction<>::FromClosure([&calls] { ++calls; }, this));
    TroopInstance::Instance().UIHeroMainBanBtn = true;
    EXPECT_TRUE(main->mReturnBtn->Click());
    EXPECT_TRUE(main->mUpStarBtn->Click());
    Step(2);
    EXPECT_NE(app::UIManager::Instance().FindOpen(UIHeroMain::kName), nullptr);
    EXPECT_EQ(main->tab(), Tab::Info);
    TroopInstance::Instance().UIHeroMainBanBtn = false;
    EXPECT_TRUE(main->mReturnBtn->Click());
    Step(2);
    EXPECT_EQ(app::UIManager::Instance().FindOpen(UIHeroMain::kName), nullptr);
    core::EventManager::Instance().Publish(core::HeroEquipChange);
    EXPECT_EQ(calls, 0);
    // The closed screen's pages no longer redraw.
    HeroNtf(Hero(7, 1, true));
    Step(1);
}

// The resolution is set before opening because the page hides exactly one screen width to the
// left, at -1920 here.
TEST_F(HeroMainTest, ThePartnerPageSlidesInAndOutAndATapChoosesItsHero) {
    engine::Screen::SetResolution(1920, 1080);
    OpenMain();
    auto partner = std::dynamic_pointer_cast<features::heroes::ui::SelectPartnerPage>(main->mSelectPartnerPage);
    ASSERT_NE(partner, nullptr);
    auto rect = partner->gameObject()->GetComponent<engine::RectTransform>();
    EXPECT_TRUE(main->mMenuBtn->Click());
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, -1920.0f);
    EXPECT_FLOAT_EQ(partner->mBtn->transform()->localScale().x, 1.0f);
    // Just past the end of the slide in; the way out takes longer, hence the 0.61 s further down.
    Seconds(0.46f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 0.0f);
    auto& grid = partner->mSelectPartnerScrollView->nodeList;
    ASSERT_EQ(grid.size(), 3u);
    // The third card belongs to hero 9, as the cards follow the same order as the hero list.
    auto card = grid[2]->gameObject()->GetComponent<features::heroes::ui::SelectPartnerItemNode>();
    EXPECT_EQ(card->mLevel->text(), "Lv1");
    EXPECT_TRUE(card->mItem->Click());
    EXPECT_EQ(TroopInstance::Instance().HeroAllChoose, 9);
    EXPECT_EQ(detail->heroInfo->cfgid(), 9);
    EXPECT_TRUE(partner->mBtn->Click());
    EXPECT_FLOAT_EQ(partner->mBtn->transform()->localScale().x, 0.0f);
    Seconds(0.61f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, -1920.0f);
    // Hiding only moves the page out of view. Its object stays active, so position and not
    // activeSelf tells whether it is shown.
    EXPECT_TRUE(partner->gameObject()->activeSelf());
}

}  // namespace
