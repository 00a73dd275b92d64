#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/cityservices/BtnUnlockInstance.h"
#include "features/equipment/ui/EquipPop.h"
#include "features/items/HUDRewardTips.h"
#include "features/items/ui/GetResTip.h"
#include "features/tasks/ui/HUDChapterTask.h"
#include "client/runs/support/LayoutCheck.h"
#include "platform/engine/Screen.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/ScriptedInput.h"
#include "platform/engine/input/UIHitTest.h"
#include "platform/engine/input/UIInput.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "protocol/public_structs.pb.h"
#include "tables/task/Guide_button_path.pb.h"
#include "tests/support/BuiltPack.h"
#include "tests/world/hud/HudFixture.h"
#include "world/hud/OuterCity.h"

namespace {

using features::equipment::EquipCurrent;
using features::equipment::EquipPop;
using features::itemsui::GetResTip;
using features::tasks::HUDChapterTask;
using world::hud::OuterCity;

class OuterCityHostedTest : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        AddText("ui_hud_btn_01", "Go");
        UseHud();
        ShowHud();
        panel = OuterCity::Instance();
        ASSERT_NE(panel, nullptr);
    }
    // Each hosted part is the one component of its kind on the panel's child of that name.
    template <class T>
    void ExpectHosted(const std::shared_ptr<T>& part, const std::string& name) {
        SCOPED_TRACE(name);
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(part->IsAlive());
        EXPECT_EQ(part->gameObject()->GetName(), name);
        EXPECT_EQ(part->transform()->parent(), panel->transform());
        EXPECT_EQ(part->gameObject()->template GetComponents<T>().size(), 1u);
        EXPECT_TRUE(part->gameObject()->activeInHierarchy());
    }
    void ExpectAllHosted() {
        ExpectHosted(panel->mEquipCurrent, "mEquipCurrent");
        ExpectHosted(panel->mEquipPop, "mEquipPop");
        ExpectHosted(panel->mHUDChapterTask, "mHUDChapterTask");
        ExpectHosted(panel->mGetResTip, "GetResTip");
    }
    // What the hosted parts do on their own, heard through the bus with the panel doing nothing.
    void ExpectPartsHear(std::int64_t power) {
        auto item = std::make_shared<msg::structs::ItemInfo>();
        item->set_cfgid(1);
        item->mutable_equipinfo()->set_power(power);
        core::EventManager::Instance().Publish<std::shared_ptr<msg::structs::ItemInfo>>(core::ShowCurrentItem, item);
        ASSERT_NE(panel->mEquipCurrent->mPower, nullptr);
        EXPECT_EQ(panel->mEquipCurrent->mPower->text(), std::to_string(power));

        auto tips = std::make_shared<features::HUDRewardTips>();
        tips->resFormType = features::GetResFormType::MapReward;
        tips->rewards.push_back(std::make_shared<features::CommonRewardData>());
        core::EventManager::Instance().Publish<std::shared_ptr<features::HUDRewardTips>>(core::HUDRewardTips, tips);
        EXPECT_EQ(panel->mGetResTip->ListTip.size(), 1u);  // one tip: the part hears the batch once
    }
    std::shared_ptr<OuterCity> panel;
};

TEST_F(OuterCityHostedTest, TheShippedHudBindsEveryHostedPartWhichStartsItself) {
    ExpectAllHosted();
    // Each started from the subtree it came with: idle parts at scale 0, the gain templates hidden.
    for (const auto& idle : {panel->mEquipCurrent->transform(), panel->mEquipPop->transform(),
                             panel->mHUDChapterTask->transform()}) {
        EXPECT_EQ(idle->localScale().x, 0.0f) << idle->gameObject()->GetName();
    }
    EXPECT_NE(panel->mEquipPop->mEquipPopBtn, nullptr);
    EXPECT_NE(panel->mHUDChapterTask->mButton, nullptr);
    EXPECT_EQ(HUDChapterTask::inst().lock(), panel->mHUDChapterTask);
    ASSERT_NE(panel->mGetResTip->mGetResTipItem, nullptr);
    EXPECT_FALSE(panel->mGetResTip->mGetResTipItem->activeSelf());

    // The energy line and the villager letter are found and their labels start localised.
    EXPECT_NE(panel->mPhysicalType2, nullptr);
    EXPECT_NE(panel->mHUDVillagerLetter, nullptr);
    EXPECT_NE(panel->mHeadTip, nullptr);
    EXPECT_NE(panel->mHeadIcon, nullptr);
    EXPECT_NE(panel->mMailTip, nullptr);
    EXPECT_NE(panel->mMailTimeTip, nullptr);
    const std::string empty = app::TableManager::Instance().GetLocalString("");
    for (const auto& label : {panel->mPhysicalType2Text, panel->mText, panel->mTime}) {
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), empty);
    }
    ExpectPartsHear(120);
}

TEST_F(OuterCityHostedTest, AHiddenAndReshownPanelKeepsTheSameLivePartsEachHearingOnce) {
    const auto equipCurrent = panel->mEquipCurrent;
    const auto equipPop = panel->mEquipPop;
    const auto chapter = panel->mHUDChapterTask;
    const auto resTip = panel->mGetResTip;
    panel->OnHide();
    panel->gameObject()->SetActive(false);
    EXPECT_FALSE(equipPop->gameObject()->activeInHierarchy());
    hud->OnShow(app::UIComponent::NoData());
    hud->OnShow(app::UIComponent::NoData());
    ASSERT_TRUE(panel->gameObject()->activeSelf());
    ExpectAllHosted();
    EXPECT_EQ(panel->mEquipCurrent, equipCurrent);
    EXPECT_EQ(panel->mEquipPop, equipPop);
    EXPECT_EQ(panel->mHUDChapterTask, chapter);
    EXPECT_EQ(panel->mGetResTip, resTip);
    ExpectPartsHear(75);
}

TEST_F(OuterCityHostedTest, ClosingTheHudDestroysTheHostedPartsWhichHearNothingMore) {
    std::weak_ptr<EquipCurrent> equipCurrent = panel->mEquipCurrent;
    std::weak_ptr<GetResTip> resTip = panel->mGetResTip;
    panel.reset();
    app::UIManager::Instance().CloseUI("UIMain");
    hud.reset();
    Frames(1);
    EXPECT_EQ(OuterCity::Instance(), nullptr);
    auto item = std::make_shared<msg::structs::ItemInfo>();
    core::EventManager::Instance().Publish<std::shared_ptr<msg::structs::ItemInfo>>(core::ShowCurrentItem, item);
    auto tips = std::make_shared<features::HUDRewardTips>();
    tips->rewards.push_back(std::make_shared<features::CommonRewardData>());
    core::EventManager::Instance().Publish<std::shared_ptr<features::HUDRewardTips>>(core::HUDRewardTips, tips);
    EXPECT_TRUE(!equipCurrent.lock() || !equipCurrent.lock()->IsAlive());
    EXPECT_TRUE(!resTip.lock() || !resTip.lock()->IsAlive());
}

// The gain banner's icon grows in over the HUD's goto button while the chapter reward's tip plays:
// a finger on the button presses the button at every moment of it, since a picture of a gain takes
// no touch, and the HUD keeps the whole layout rule meanwhile, with the goto panel the taps open
// beside the tip's rows.
// The HUD with every feature button open and the texts the pack ships in English.
class GainTipOverHudTest : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        const auto english = testsupport::ReadBuiltPackFile("tables/Table_Localen.bytes");
        ASSERT_TRUE(english) << "run through ctest, after the pack is built";
        tables->assets["Table_Localen"] = *english;
        app::TableManager::Instance().ReleaseTable("Table_Localen");
        for (std::int32_t id : features::cityservices::BtnUnlockInstance::kButtons) {
            ExcelToProtobuf::Guide_button_path row;
            row.set_id(id);
            row.set_unlock_type(2);
            row.set_is_fly(1);
            AddRow("Table_Guide_button_path", tables_test::Entry(id, row));
        }
        UseHud();
        ShowHud();
        panel = OuterCity::Instance();
        ASSERT_NE(panel, nullptr);
        input = std::make_shared<engine::ScriptedInput>();
        engine::Input::SetSource(input);
    }
    void TearDown() override {
        engine::Input::SetSource(nullptr);
        HudFixture::TearDown();
    }
    std::shared_ptr<OuterCity> panel;
    std::shared_ptr<engine::ScriptedInput> input;
};

TEST_F(GainTipOverHudTest, AGainTipInFlightTakesNoTapFromTheButtonUnderIt) {
    engine::Screen::SetResolution(1920, 1080);
    const auto root = uitest::UIFixture::hud;  // the interface root under which the HUD lies
    root->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(1920.0f, 1080.0f));
    root->AddComponent<engine::Canvas>();
    const auto go = ui::UIFind::Get<engine::Button>(panel->transform(), "HUDGoto/mGotoBtn");
    ASSERT_NE(go, nullptr);
    Frames(30);  // the HUD's own entrance
    const auto centre = engine::ScriptedInput::CentreOf(*go->gameObject());
    ASSERT_TRUE(centre);
    const auto screen = app::UIManager::Instance().FindOpen("UIMain");
    ASSERT_NE(screen, nullptr);
    // What the test's HUD breaches at rest (its mini map not yet placed over a troop) is no
    // business of the tip's.
    const auto before = client::LayoutCheck::Breaches(*screen, "UIMain");

    bool over = false;
    int presses = 0;
    go->onClick.AddListener([&presses] { ++presses; });
    // Each batch of another source replaces the banner, whose entrance starts again.
    const features::GetResFormType kinds[] = {features::GetResFormType::ChapterTask, features::GetResFormType::MapReward};
    int round = 0;
    for (float at : {0.05f, 0.12f, 0.2f, 0.3f, 0.6f, 1.2f, 2.0f}) {
        SCOPED_TRACE("tapped " + std::to_string(at) + " s into the tip");
        auto tips = std::make_shared<features::HUDRewardTips>();
        tips->resFormType = kinds[round++ % 2];
        auto reward = std::make_shared<features::CommonRewardData>();
        reward->Name = "Gold";
        reward->Icon = "icon_gold";
        reward->Count = 100;
        tips->rewards.push_back(reward);
        core::EventManager::Instance().Publish<std::shared_ptr<features::HUDRewardTips>>(core::HUDRewardTips, tips);
        Seconds(at);
        const auto banner = panel->mGetResTip->GetResForm;
        ASSERT_TRUE(engine::Alive(banner));
        const auto icon = ui::UIFind::Node(banner->transform(), "GetResIcon");
        ASSERT_NE(icon, nullptr);
        if (const auto r = engine::UIHitTest::ScreenRect(*icon->gameObject()->GetComponent<engine::RectTransform>())) {
            over = over || (r->width > 0.0f && centre->x >= r->xMin() && centre->x <= r->xMax() && centre->y >= r->yMin() &&
                            centre->y <= r->yMax());
        }
        // The whole rule, with the banner and its tip in flight: nothing new.
        for (const auto& line : client::LayoutCheck::Breaches(*screen, "UIMain")) {
            EXPECT_NE(std::find(before.begin(), before.end(), line), before.end()) << line;
        }
        const int pressed = presses;
        input->Tap(0, *centre);
        Frames(3);
        const auto* last = engine::UIInput::Last(0);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(presses, pressed + 1) << "topmost " << last->topmost;
        EXPECT_EQ(last->tapped.lock(), go) << "topmost " << last->topmost;
        Seconds(1.0f);  // the next tap is a tap of its own
    }
    EXPECT_TRUE(over) << "the icon never lay over the button";
}

}  // namespace
