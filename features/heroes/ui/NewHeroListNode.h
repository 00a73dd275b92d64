#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"
#include "features/heroes/TroopInstance.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace features::heroes::ui {

// One hero of the list: portrait, quality frame, place badge (chief 1, vice heroes from 2), the
// chosen look and the red dot (new, can star up, better equipment). A touch chooses the hero unless
// the hero screen is locked by a star-up.
class NewHeroListNode : public app::UIComponent {
public:
    NewHeroListNode() = default;
    NewHeroListNode(const NewHeroListNode&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void HeroList_Choose();
    void CheckRedPoint();
    void OnButtonClick_mItemTypeBtn();
    // Whether a hero's node carries the red dot: new, can star up, or better equipment waits.
    static bool RedDot(const msg::structs::HeroInfo& hero);

    std::shared_ptr<engine::Text> mItemCount;
    std::shared_ptr<engine::GameObject> mCountRoot;
    std::shared_ptr<engine::Image> mShade03, mImg, mBG, mChoose;
    std::shared_ptr<engine::Button> mItemTypeBtn;
    std::shared_ptr<engine::CanvasGroup> group;
    std::int32_t Index = -1;
    TroopInstance::HeroPtr heroInfo;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::heroes::ui
