#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "features/heroes/TroopInstance.h"
#include "features/heroes/ui/HeroMainPage.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace features::heroes::ui {

// The Star page of the hero screen: five star slots around a centre (the one being filled shows
// the stage), the stage bar, the skill step reached and the cost of the next step. Its button sends
// HeroStarLevelUpReq (1303) and sets the store's UIHeroMainBanBtn, which locks the hero screen.
// No answer comes: when the hero of the request changes (HeroStarUp, 31115) five icons fly into the
// filling slot, and at the end of the first the lock goes, the success tip shows, the after-snapshot
// is taken and the page redraws. A change of another hero only redraws. The lock also goes 3 s
// after a press that no star change followed, and when the page hides; the request stays pending
// in the store (no second one is sent) until its answer comes or the connection is lost.
//
// Main thread only. Subscribed to 31115 and 31058 from OnStart to OnHide. The flight's callbacks
// hold the page weakly: a screen closed mid-flight is never touched.
class HeroUpStarPage : public HeroMainPage {
public:
    static constexpr float kLockTimeout = 3.0f;

    HeroUpStarPage() = default;
    HeroUpStarPage(const HeroUpStarPage&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void HeroStarUp();
    void RefreshRedPoint();
    void OnButtonClick_mUpBtn();
    void ShowUpStarCost();
    void ShowStar(std::int32_t index);
    void StarUp(const TroopInstance::HeroPtr& changed, const TroopInstance::HeroPtr& replaced);

    std::vector<std::shared_ptr<engine::GameObject>> list_star;
    bool first = true;
    TroopInstance::HeroPtr heroInfo;
    std::vector<std::shared_ptr<engine::GameObject>> list_cost;
    bool Can_Cost = true;
    bool IsStarMax = false;
    std::int32_t cost_item_cfgId = 0;

    std::shared_ptr<engine::GameObject> mStarItem, mRewardRoot, mRewardItem;
    std::shared_ptr<engine::Image> mTalentImg;
    std::shared_ptr<engine::Text> mTalentLevelText, mTalentTitle, mTalentText1, mTalentText2, mConsumeTitle,
        mConsumeNeedText, mUpText, mNotEnoughText, mNotEnoughText1;
    std::shared_ptr<engine::Image> mNotEnoughBG;
    std::array<std::shared_ptr<engine::GameObject>, 5> mSlider;
    std::array<std::shared_ptr<engine::GameObject>, 5> mSliderImg;
    std::shared_ptr<engine::Button> mUpBtn;

protected:
    void OnDestroy() override { OnHide(); }

private:
    std::int32_t LastStage() const;
    void Finish(const TroopInstance::HeroPtr& changed, const TroopInstance::HeroPtr& replaced);
    void Unlock();
    std::int32_t lockTimer_ = -1;
    bool subscribed_ = false;
};

}  // namespace features::heroes::ui
