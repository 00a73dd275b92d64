#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"
#include "features/heroes/TroopInstance.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace features::troops {

// One hero card of the chooser: picture, quality, level, experience, the badge of its place in the
// pending choice ("1" the chief, then "2", "3", ...) or the number of the other troop it serves in.
// A tap picks or drops the hero (Troop_HeroList_Choose follows); a hero of another troop is inert.
// Pending heroes are matched by config id: the store replaces a record on every hero notice.
class ChooseHeroNode : public app::UIComponent {
public:
    ChooseHeroNode() = default;
    ChooseHeroNode(const ChooseHeroNode&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void Troop_HeroList_Choose();
    void OnButtonClick_mItem();

    std::shared_ptr<engine::Button> mItem;
    std::shared_ptr<engine::Image> mQualityBG, mHeroCardImg, mIcon, mSelectImg;
    std::shared_ptr<engine::Text> mLevel, mTitle, mText, mTroopText, mIndex;
    std::shared_ptr<engine::GameObject> mInTroop, mCountRoot;
    std::shared_ptr<engine::Slider> bar;
    std::int32_t Index = -1;
    heroes::TroopInstance::HeroPtr heroInfo;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::troops
