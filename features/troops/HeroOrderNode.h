#pragma once

#include <memory>

#include "app/ui/UIComponent.h"
#include "features/heroes/TroopInstance.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace features::troops {

// One hero of the order dialog: the hero item, its class and quality, and the pick mark with its
// number. A tap picks the main hero (main mode) or adds or drops a vice hero up to the open vice
// places (vice mode); HeroOrderChoose follows every accepted tap.
class HeroOrderNode : public app::UIComponent {
public:
    HeroOrderNode() = default;
    HeroOrderNode(const HeroOrderNode&) = default;

    void OnStart() override;
    // The list binds a cell with ShowInfo; data given here is not a hero and shows nothing.
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override;
    void ShowInfo(const heroes::TroopInstance::HeroPtr& hero);
    void ShowHeroOrder();
    void OnButtonClick_mItemBtn();

    std::shared_ptr<engine::Button> mItemBtn;
    std::shared_ptr<engine::Image> mImg, mQualityBG, mSoldierClassIcon;
    std::shared_ptr<engine::Text> mItemCount, mItemText1, mItemText2, mSoldierClassText, mLevel;
    std::shared_ptr<engine::GameObject> mCountRoot, mLock, mSelect;
    heroes::TroopInstance::HeroPtr Info;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::troops
