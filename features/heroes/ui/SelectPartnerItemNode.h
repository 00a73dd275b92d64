/*
 * Holds the widgets of one picker card, found once at start, together with the hero it currently
 * stands for, which changes with each show.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "features/heroes/TroopInstance.h"
#include "features/heroes/ui/HeroMainPage.h"
#include "ui/RecyclingScrollView.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace features::heroes::ui {

// One card: the hero's card image, quality frame, level, experience bar and the selection mark.
class SelectPartnerItemNode : public app::UIComponent {
public:
    SelectPartnerItemNode() = default;
    SelectPartnerItemNode(const SelectPartnerItemNode&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void HeroList_Choose();
    void OnButtonClick_mItem();

    std::shared_ptr<engine::Image> mSelectImg, mHeroCardImg, mQualityBG, mIcon;
    std::shared_ptr<engine::Text> mLevel, mTitle, mText;
    std::shared_ptr<engine::Button> mItem;
    std::shared_ptr<engine::Slider> bar;
    // Position in the store's hero map; -1 when the shown data gave no usable index.
    std::int32_t Index = -1;
    TroopInstance::HeroPtr heroInfo;

protected:
    // A card destroyed while shown still drops its button handler and event subscription. OnHide
    // may follow an earlier hide, so it must bear repeating.
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::heroes::ui
