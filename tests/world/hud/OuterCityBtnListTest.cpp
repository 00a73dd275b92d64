#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <map>
#include <string>
#include <vector>

#include <google/protobuf/text_format.h>

#include "app/state/PlayerInfoInstance.h"
#include "app/tables/TableManager.h"
#include "features/arena/ArenaInstance.h"
#include "features/tasks/ChapterTaskInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/cityservices/BtnUnlockInstance.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "tables/system/Localfr.pb.h"
#include "tables/task/Guide_button_path.pb.h"
#include "tests/world/hud/HudFixture.h"
#include "world/hud/OuterCityBtnList.h"

namespace {

using features::cityservices::BtnUnlockInstance;
using State = BtnUnlockInstance::BtnState;
using world::hud::OuterCityBtnList;

constexpr const char* kScreens[] = {"UIClanInfo", "UITroopsNew", "UIBagNew", "UIHeroMain", "UIArenaMain", "UIRecruit"};

// The shipped HUD with the list bound through the HUD root's hand-over; every button's row unlocks
// at a clan level (type 2), so tests move the level to unlock.
class OuterCityBtnListTest : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        for (const char* n : kScreens) AddScreen(n);
        RegisterScreens({std::begin(kScreens), std::end(kScreens)});
        AddText("ui_hud_btn_05", "Clan");
        AddText("ui_hud_txt_01", "New");
        UseHud();
        OuterCityBtnList::showBtnUnlock() = [this](std::int32_t id) { popups.push_back(id); };
        ui::UIKitHooks::Current().soldierCount = [this] { return std::pair<std::int32_t, std::int32_t>(now, max); };
    }
    void TearDown() override {
        OuterCityBtnList::showBtnUnlock() = nullptr;
        HudFixture::TearDown();
    }
    void Row(std::int32_t id, std::int32_t level, std::int32_t fly, std::int32_t type = 2) {
        ExcelToProtobuf::Guide_button_path row;
        row.set_id(id);
        row.set_unlock_type(type);
        row.set_unlock_param(level);
        row.set_is_fly(fly);
        AddRow("Table_Guide_button_path", tables_test::Entry(id, row));
    }
    std::shared_ptr<OuterCityBtnList> ShowList() {
        ShowHud();
        auto list = OuterCityBtnList::inst();
        EXPECT_NE(list, nullptr);
        return list;
    }
    // Every button open from the start (badges animate only on shown buttons).
    void AllOpen() {
        for (std::int32_t id : BtnUnlockInstance::kButtons) Row(id, 0, 1);
    }
    std::shared_ptr<engine::GameObject> Btn(std::int32_t id) { return OuterCityBtnList::inst()->DicBtn.at(id); }
    static bool Shown(const std::shared_ptr<engine::GameObject>& go) { return go->activeSelf(); }
    static float ScaleOf(const std::shared_ptr<engine::GameObject>& go) { return go->transform()->localScale().x; }
    static State StateOf(std::int32_t id) { return BtnUnlockInstance::Instance().DicBtnState.at(id); }
    static void Level(std::int32_t l) { app::PlayerInfoInstance::Instance().FamilyLevel = l; }

    std::vector<std::int32_t> popups;
    std::int32_t now = 0;
    std::int32_t max = 100;
};

TEST_F(OuterCityBtnListTest, TheFirstShowSetsEveryButtonAtOnceAndAButtonWithoutARowStaysLocked) {
    // Rows for all but 2011 (the bag); the clan and chat buttons open at level 1, the others at 5.
    for (std::int32_t id : BtnUnlockInstance::kButtons) {
        if (id != 2011) Row(id, id == 2002 || id == 2010 ? 1 : 5, 1);
    }
    Level(1);
    auto list = ShowList();
    ASSERT_EQ(list->DicBtn.size(), 9u);
    for (const auto& [id, go] : list->DicBtn) ASSERT_TRUE(engine::Alive(go)) << id;  // every path is in the HUD
    EXPECT_EQ(Btn(2010)->GetName(), "mBGBtn");  // the chat preview, one level above the list
    EXPECT_TRUE(Shown(Btn(2002)));
    EXPECT_FLOAT_EQ(ScaleOf(Btn(2002)), 1.0f);
    EXPECT_TRUE(Shown(Btn(2010)));
    for (std::int32_t id : {2005, 2011, 2004, 2008, 2009, 2013, 2012}) {
        EXPECT_FALSE(Shown(Btn(id))) << id;
        EXPECT_EQ(StateOf(id), State::Locked) << id;
    }
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(list->mFamilyText->text(), "Clan");

    // A later show of a new HUD keeps the template's look until the next pass.
    app::UIManager::Instance().CloseUI("UIMain");
    Level(5);
    auto again = ShowList();
    EXPECT_NE(again, list);
    EXPECT_TRUE(popups.empty());
    again->NextCheckBtnState();
    EXPECT_EQ(popups, std::vector<std::int32_t>{2005});
}

// A language saved in the settings reaches the HUD that stays open: its captions and badge follow.
TEST_F(OuterCityBtnListTest, ASavedLanguageSwitchRelabelsTheOpenHud) {
    AllOpen();
    for (auto [key, text] : {std::pair{"ui_hud_btn_05", "Famille"}, {"ui_hud_txt_01", "Nouveau"}}) {
        ExcelToProtobuf::Localfr row;
        row.set_id(key);
        row.set_fr(text);
        AddRow("Table_Localfr", tables_test::Entry(key, row));
    }
    auto list = ShowList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->mFamilyText->text(), "Clan");
    app::TableManager::LanguageChange(2);
    core::EventManager::Instance().Publish(core::Language_Changed);
    EXPECT_EQ(list->mFamilyText->text(), "Famille");
    EXPECT_EQ(list->mHeroTipText->text(), "Nouveau");
    // Closed, the HUD hears no more of it.
    app::UIManager::Instance().CloseUI("UIMain");
    Step(1);
    app::TableManager::LanguageChange(1);
    core::EventManager::Instance().Publish(core::Language_Changed);
}

TEST_F(OuterCityBtnListTest, ButtonsUnlockedTogetherArePresentedOneAfterTheOtherInTableOrder) {
    Row(2005, 3, 1);
    Row(2004, 3, 1);
    Row(2011, 3, 0);  // shown without a pop-up
    for (std::int32_t id : {2002, 2008, 2009, 2013, 2012, 2010}) Row(id, 99, 1);
    auto list = ShowList();
    Level(3);
    ui::UIKitHooks::Current().nextCheckBtnState();  // a city change
    EXPECT_EQ(popups, std::vector<std::int32_t>{2005});
    EXPECT_TRUE(Shown(Btn(2005)));
    EXPECT_FLOAT_EQ(ScaleOf(Btn(2005)), 0.0f);
    EXPECT_EQ(StateOf(2005), State::Unlocking);
    EXPECT_FALSE(Shown(Btn(2004)));
    EXPECT_EQ(StateOf(2004), State::Locked);
    EXPECT_TRUE(Shown(Btn(2011)));
    EXPECT_EQ(StateOf(2011), State::Unlock);

    // The first pop-up ends: its button grows to full size and the second one gets the pop-up.
    ui::UIKitHooks::Current().nextCheckBtnState();
    EXPECT_EQ(popups, (std::vector<std::int32_t>{2005, 2004}));
    EXPECT_EQ(StateOf(2005), State::Unlock);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(ScaleOf(Btn(2005)), 1.0f);
    ui::UIKitHooks::Current().nextCheckBtnState();
    EXPECT_EQ(popups.size(), 2u);
    EXPECT_EQ(StateOf(2004), State::Unlock);
    EXPECT_TRUE(Shown(Btn(2004)));

    // A non-announced button that was at size 0 grows instead of jumping.
    Btn(2011)->transform()->SetLocalScale(engine::Vector3(0, 0, 0));
    list->NextCheckBtnState();
    Frames(1);
    EXPECT_GT(ScaleOf(Btn(2011)), 0.0f);
    EXPECT_LT(ScaleOf(Btn(2011)), 1.0f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(ScaleOf(Btn(2011)), 1.0f);

    // A rule that stops holding hides the button again.
    Level(0);
    list->NextCheckBtnState();
    EXPECT_FALSE(Shown(Btn(2011)));
    EXPECT_EQ(StateOf(2011), State::Locked);
}

TEST_F(OuterCityBtnListTest, TheSoldierBadgeShowsTheOldCountThenTheNewAndVanishesAfterThreeSeconds) {
    AllOpen();
    auto list = ShowList();
    auto badge = list->mSoldierTipBG->transform();
    now = 40;
    core::EventManager::Instance().Publish(core::HUD_MainInfoChange);
    EXPECT_EQ(list->mSoldierTipText->text(), "0");
    EXPECT_FLOAT_EQ(badge->localScale().x, 0.0f);  // the first notice shows nothing
    now = 55;
    core::EventManager::Instance().Publish(core::HUD_MainInfoChange);
    EXPECT_EQ(list->mSoldierTipText->text(), "40/100");
    Seconds(0.7f);
    EXPECT_EQ(list->mSoldierTipText->text(), "40/100");
    Seconds(0.1f);  // 0.55 s delay + 0.2 s growth
    EXPECT_EQ(list->mSoldierTipText->text(), "55/100");
    EXPECT_EQ(list->last_soldier_count, 55);
    EXPECT_FLOAT_EQ(badge->localScale().x, 1.0f);
    Seconds(2.4f);  // 0.35 s pop-in + 3 s
    EXPECT_FLOAT_EQ(badge->localScale().x, 1.0f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(badge->localScale().x, 0.0f);

    // A show starts the memory again.
    list->OnHide();
    list->OnShow(app::UIComponent::NoData());
    core::EventManager::Instance().Publish(core::HUD_MainInfoChange);
    EXPECT_EQ(list->mSoldierTipText->text(), "0");
}

TEST_F(OuterCityBtnListTest, TheNewHeroBadgeRestartsItsPopInAndTheHeroesButtonHidesIt) {
    AllOpen();
    auto list = ShowList();
    auto badge = list->mHeroTipBG->transform();
    EXPECT_EQ(list->mHeroTipText->text(), "New");
    core::EventManager::Instance().Publish(core::HUD_NewHero);
    Seconds(0.5f);
    EXPECT_GE(badge->localScale().x, 1.0f);  // pulsing between 1 and 1.1
    core::EventManager::Instance().Publish(core::HUD_NewHero);
    EXPECT_FLOAT_EQ(badge->localScale().x, 0.0f);
    Frames(1);
    EXPECT_LT(badge->localScale().x, 1.0f);
    Seconds(1.0f);
    list->mCompanionBtn->Click();
    EXPECT_FLOAT_EQ(badge->localScale().x, 0.0f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(badge->localScale().x, 0.0f);  // the pulse is gone with it
    Step();
    EXPECT_NE(app::UIManager::Instance().FindOpen("UIHeroMain"), nullptr);
}

TEST_F(OuterCityBtnListTest, AClosedHudLeavesNoSubscriberAndItsBadgeTweensDieWithIt) {
    AllOpen();
    auto& bus = core::EventManager::Instance();
    auto list = ShowList();
    const auto heroes = bus.SubscriberCount(core::HUD_NewHero);  // the list's and the HUD kit's own
    list->OnHide();
    EXPECT_EQ(bus.SubscriberCount(core::HUD_NewHero), heroes - 1);
    hud->OnShow(app::UIComponent::NoData());
    hud->OnShow(app::UIComponent::NoData());  // shown twice: subscribed once
    EXPECT_EQ(bus.SubscriberCount(core::HUD_NewHero), heroes);
    EXPECT_EQ(list->mFamilyBtn->onClick.GetListenerCount(), 1);
    now = 1;
    bus.Publish(core::HUD_MainInfoChange);
    bus.Publish(core::HUD_MainInfoChange);
    bus.Publish(core::HUD_NewHero);
    app::UIManager::Instance().CloseUI("UIMain");
    Step();
    EXPECT_EQ(OuterCityBtnList::inst(), nullptr);
    EXPECT_EQ(bus.SubscriberCount(core::HUD_NewHero), 0u);
    EXPECT_EQ(bus.SubscriberCount(core::HUD_MainInfoChange), 0u);
    Seconds(4.0f);  // the soldier text's completion finds its list gone
    ui::UIKitHooks::Current().nextCheckBtnState();  // no list: nothing
    EXPECT_TRUE(popups.empty());
}

}  // namespace

namespace {

// The shipped unlock rows on the shipped HUD: each path names the live button of its entry, and a
// player who meets a rule gets its button, the announced ones one pop-up after the other.
class ShippedButtonRowsTest : public OuterCityBtnListTest {
protected:
    void UseShippedRows() {
        std::ifstream in(std::string(UIKIT_SOURCE_DIR) + "/assets/tables/Table_Guide_button_path.textproto");
        std::stringstream text;
        text << in.rdbuf();
        ExcelToProtobuf::Table_Guide_button_path table;
        ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(text.str(), &table));
        tables->assets["Table_Guide_button_path"] = table.SerializeAsString();
        app::TableManager::Instance().ReleaseTable("Table_Guide_button_path");
    }
    static void ArenaOrder(std::int32_t order) {
        auto row = std::make_shared<ExcelToProtobuf::Arena>();
        row->set_order(order);
        features::ArenaInstance::Instance().NowArena = row;
    }
};

TEST_F(ShippedButtonRowsTest, EveryButtonShowsOnceItsRuleIsMetAndItsPathFindsIt) {
    UseShippedRows();
    engine::LogCapture log;
    Level(1);
    auto list = ShowList();
    // A new player: the bag, the recruit, the teleport fold and the chat preview.
    std::vector<std::int32_t> shown;
    for (const auto& [id, go] : list->DicBtn) {
        ASSERT_TRUE(engine::Alive(go)) << id;
        if (Shown(go)) shown.push_back(id);
    }
    EXPECT_EQ(shown, (std::vector<std::int32_t>{2011, 2009, 2013, 2010}));

    // Level 3, the second arena and the first chapter task claimed: everything, the clan and the
    // troops announced one after the other.
    Level(3);
    ArenaOrder(2);
    features::ChapterTaskInstance::Instance().FinishTasks.insert_or_assign(10101, true);
    list->NextCheckBtnState();
    for (int pass = 0; pass < 3; ++pass) list->NextCheckBtnState();  // each pop-up's end
    EXPECT_EQ(popups, (std::vector<std::int32_t>{2002, 2005}));
    Seconds(0.3f);
    const auto rows = app::TableManager::Instance().GetTable<ExcelToProtobuf::Table_Guide_button_path>();
    for (const auto& [id, go] : list->DicBtn) {
        EXPECT_TRUE(Shown(go)) << id;
        EXPECT_EQ(StateOf(id), State::Unlock) << id;
        ASSERT_TRUE(rows.Contains(id)) << id;
        EXPECT_EQ(engine::GameObject::Find(rows.Get(id).path()), go) << id;
    }
    EXPECT_FALSE(log.Contains("kept locked"));
}

}  // namespace
