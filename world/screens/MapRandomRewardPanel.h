#pragma once

#include <functional>
#include <memory>

#include "app/ui/UIComponent.h"
#include "features/items/CommonRewardData.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace world {

class PickUpItem;

// The HUD's pick-up card ("mMapRandomRewardPanel"): what a touched pick-up holds (icon, coloured
// name, energy cost, and for equipment its level and power against what the main hero wears in
// that slot), opened with a pop and cleared when the touch ends. The HUD fills it and hands an
// after-open step (its automatic take). Main thread only.
class MapRandomRewardPanel : public app::UIComponent {
public:
    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override { (void)data; }
    void OnHide() override {}

    // Refills the shared display record for the pick-up and shows it on the card.
    const features::CommonRewardData& Fill(const PickUpItem& item);
    // Pops the card open; `afterOpen` runs 0.15 s after the card has reached full size, unless
    // the card was cleared or destroyed before.
    void Open(std::function<void()> afterOpen);
    void Clear();

    std::shared_ptr<engine::Transform> mMapRandomRewardSlider, mMapRandomReward, mMapRandomRewardLevelBG,
        mPhysicalIcon;
    std::shared_ptr<engine::Text> mMapRandomRewardDes, mMapRandomRewardLevel, mMapRandomRewardTitle,
        mMapRandomRewardPhysicalTitle, mMapRandomRewardPhysicalNumber, mMapRandomRewardPower;
    std::shared_ptr<engine::Image> mMapRandomRewardItem;

protected:
    void OnDestroy() override;
};

}  // namespace world
