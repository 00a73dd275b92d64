#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace features::troops {

class TroopSoldierGridScrollView;

// The older troop screen: the main hero's card with its stars, level, experience and attributes,
// the four vice slots, the troop's power, the soldier grid and the soldier count against the
// capacity (flashing red when above it), and an upgrade of one soldier of the chosen kind for coin
// (1320). Its hero buttons open the hero order dialog. Main thread only; OnHide (run first by
// every OnShow and by the destroy) drops its listeners and subscriptions.
class UITroops : public app::UIComponent {
public:
    static constexpr const char* kName = "UITroops";
    static constexpr std::int32_t kCoinItem = 5;

    UITroops() = default;
    UITroops(const UITroops&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void ShowData();
    void ShowHeroData();
    void ShowViceHeroData(std::int32_t slot);
    void ShowSoliderCount();
    void TroopSoldierChoose();
    // Shows the injured soldiers' recovery time left on mSoldierRecoverTime, read from the store
    // (which counts it down) once a second of real time, empty while none is left. Started by the
    // first show; it goes with the screen.
    void IE_ShowSolderRecoverTime();
    static constexpr const char* kRecoverKey = "ui_troop_txt_recover_time";

    void OnButtonClick_mMainBtn();
    void OnButtonClick_mViceHeroBtn(std::int32_t slot);
    void OnButtonClick_mUpgradeBtn();
    void OnButtonClick_mReturnBtn();
    void OnButtonClick_mViceHero() {}
    void OnButtonClick_mDeleteBtn() {}
    void OnButtonClick_mCharismaBtn() {}
    void OnButtonClick_mItem() {}

    std::vector<std::shared_ptr<engine::GameObject>> ListViceHero;
    std::shared_ptr<engine::Text> mFavorabilityText, mSoldierRecoverTime, mUpgradeText, mUpgradeCost, mAttackText, mLevelText,
        mExpText, mAgeTitle, mAgeNum, mPowerTitle, mPowerNum, mInfluenceTitle, mInfluenceNum, mCharismaTitle, mCharismaNum,
        mWisdomTitle, mWisdomNum, mCharismaText;
    std::shared_ptr<engine::Slider> mBagSlider, expSlider;
    std::shared_ptr<engine::Button> mDeleteBtn, mUpgradeBtn, mViceHero, mCharismaBtn, mMainBtn, mReturnBtn;
    std::shared_ptr<engine::Image> mHeroImg, mQualityBG, bagFill;
    std::array<std::shared_ptr<engine::Image>, 6> stars{};
    std::shared_ptr<app::UIComponent> mTopResource;
    std::shared_ptr<TroopSoldierGridScrollView> mTroopSoldierGridScrollView;

protected:
    void OnDestroy() override { OnHide(); }

private:
    bool shown_ = false;
    bool recoverRunning_ = false;
};

}  // namespace features::troops
