#pragma once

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

// A small pop-up of one map pick-up ("UIMapRandomRewardPop"): image, plain name and quality frame,
// raised with a pulse and lowered to rest. Opened by no screen yet. Its tweens are the root's, so
// destroying the pop-up stops them. Main thread only.
class UIMapRandomRewardPop : public app::UIComponent {
public:
    void OnStart() override;
    // `data`: the pick-up's world object id.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void TriggerEnter();
    void TriggerExit();
    void OnButtonClick_mBtn() {}

    std::shared_ptr<engine::Transform> root;
    std::shared_ptr<engine::Text> mName;
    std::shared_ptr<engine::Image> mItemImg, mHeadImg, mBG, mSelectImg;
    std::shared_ptr<engine::Button> mBtn;
    std::shared_ptr<PickUpItem> pickUpItem;
    features::CommonRewardType RewardType = features::CommonRewardType::UnKnown;
    float sca = 1.0f;
    float height = 0.0f;

protected:
    void OnDestroy() override;
};

}  // namespace world
