#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <tsl/ordered_map.h>

#include "features/heroes/ui/HeroMainPage.h"
#include "features/heroes/TroopInstance.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace features::heroes::ui {

// The Info page of the hero screen: the chosen hero's portrait, name, power, stars, the four main
// properties, level and experience, and its levelling with experience items. The first press of the
// level-up button opens the cost panel; later presses send HeroLevelUpReq (1304) with the chosen
// items. No answer comes: the store's HeroLevelUp (31114) redraws the page, and when it follows the
// page's own request for that hero, takes the after-snapshot once (the level-up pop-up).
//
// Main thread only. Subscribed to 31114 from OnStart to OnHide (also while another tab covers it).
class HeroDetailPage : public HeroMainPage {
public:
    static constexpr std::int32_t kExpItemFunction = 42;

    HeroDetailPage() = default;
    HeroDetailPage(const HeroDetailPage&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void HeroLevelUp();
    void OnButtonClick_mUpBtn();
    void OnButtonClick_mHeroDetailDetailBtn();
    void BtnExpAdd(const std::shared_ptr<engine::GameObject>& cell);
    void BtnExpSub(const std::shared_ptr<engine::GameObject>& cell);
    void ShowCost();
    void ShowExpChoose();
    void ShowUpgrade();
    // The bar's fill for `exp` of `need`: clamped to 0..1; a need of 0 or less is full exactly
    // when exp is positive.
    static float Fill(double exp, double need);

    std::shared_ptr<engine::Text> mHeroName, mAttackText, mSliderTitle, mExp, mPowerTitle, mPowerNum, mHorsemanshipTitle,
        mHorsemanshipNum, mArcheryTitle, mArcheryNum, mWisdomTitle, mWisdomNum, mDetailText, mConsumeTitle, mUpText,
        mLevelLimitText, mLevelLimitText1;
    std::shared_ptr<engine::Image> mTalentImg, mLevelLimitBG;
    std::array<std::shared_ptr<engine::Image>, 6> list_star;
    std::shared_ptr<engine::Button> mHeroDetailDetailBtn, mUpBtn, mRewardItemBtn;
    std::shared_ptr<engine::GameObject> mConsume, mRewardItem;
    TroopInstance::HeroPtr heroInfo;
    tsl::ordered_map<std::int32_t, std::shared_ptr<engine::GameObject>> Dic_ExpItem;
    tsl::ordered_map<std::int32_t, std::int32_t> Dic_ExpChoose;
    std::int32_t AddLevel = 0;
    std::int32_t TargetLevel = 0;
    bool IsShowUpgrade = false;
    // The hero of the level-up request in flight, and its record when the request went; 0 when none.
    std::int32_t pendingHero = 0;
    TroopInstance::HeroPtr pendingRecord;

protected:
    void OnDestroy() override { OnHide(); }

private:
    bool Capped() const;
    std::int32_t HeldCount(std::int32_t itemId) const;
    std::shared_ptr<engine::Slider> slider_, sliderAdd1_, sliderAdd2_;
    std::shared_ptr<engine::CanvasGroup> upGroup_;
    bool subscribed_ = false;
};

}  // namespace features::heroes::ui
