#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace app {
class WorldObject;
}
namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace world::hud {

// The goto locator on the map HUD ("mGotoRoot"): while the goto store shows a target it sits on
// the own troop and points at the target with the distance, or, once the troop is within 12 units,
// marks the target itself; a city target starts the button guide of its task once per goto. The
// badge pulses while the troop walks the server's path. It draws itself each frame from the store.
class GotoRoot : public app::UIComponent {
public:
    static constexpr float kNearDistance = 12.0f;

    void OnStart() override;
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override {}

    bool Near = false;
    std::shared_ptr<app::WorldObject> TargetObject;

    std::shared_ptr<engine::Transform> mPoint;
    std::shared_ptr<engine::Transform> mArrow;
    std::shared_ptr<engine::Transform> mPointText;
    std::shared_ptr<engine::Text> mGotoText;
    std::shared_ptr<engine::Transform> mLocator;
    std::shared_ptr<engine::Transform> mPoint1;
    std::shared_ptr<engine::Text> mLocatorText;
    std::shared_ptr<engine::Image> mLocatorTextBg;
    std::shared_ptr<engine::Image> mLocatorChestImg;
    std::shared_ptr<engine::Transform> mInGoto;
    std::shared_ptr<engine::Text> mInGotoTitle;

protected:
    void Update() override;

private:
    void ShowIcon();
    void Far(float ox, float oz, float tx, float tz);
    void NearSteps();
};

}  // namespace world::hud
