#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/equipment/ui/EquipPop.h"
#include "features/items/HUDRewardTips.h"
#include "features/items/ui/GetResTip.h"
#include "features/tasks/ui/HUDChapterTask.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "protocol/public_structs.pb.h"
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

}  // namespace
