#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"
#include "features/items/CommonRewardData.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace world {

class PickUpItem;

// One entry of a pick-up list ("MapRandomRewardListNode"): the pick-up's icon, coloured name,
// description and energy cost, with a take button that asks the server once. When the pick-up
// is reported taken the entry raises a reward tip with its own copy of the values and hides.
// Main thread only.
class MapRandomRewardListNode : public app::UIComponent {
public:
    void OnStart() override;
    // `data`: the pick-up's world object id (its text form is read as a 64-bit integer).
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void OnButtonClick_mButton();
    void OnTaken(std::int64_t id);

    std::shared_ptr<engine::Button> mButton;
    std::shared_ptr<engine::Text> mName, mDes1, mNumber, mLevel;
    std::shared_ptr<engine::Image> mIcon, mBG;
    std::shared_ptr<engine::Transform> mLevelBG, mItemStar;
    std::shared_ptr<engine::Transform> mStar[6];

    std::shared_ptr<PickUpItem> pit;
    features::CommonRewardData values;  // copied when the entry was filled

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace world
