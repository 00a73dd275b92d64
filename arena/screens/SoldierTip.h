#pragma once

#include <memory>

#include "app/ui/UIComponent.h"
#include "platform/engine/Vector3.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace arena::screens {

// The edge-of-screen arrow of one tutorial soldier: each frame it follows its target object's
// projection, clamped inside the screen's edge, and turns to point out from the screen's centre;
// scale 0 while the target is on screen or once it has been destroyed. Main thread only.
class SoldierTip : public app::UIComponent {
public:
    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override { (void)data; }
    void OnHide() override {}

    std::shared_ptr<engine::Image> mArrow;
    std::weak_ptr<engine::GameObject> GaArrow;

protected:
    void Update() override;
    void OnDestroy() override { OnHide(); }
};

// The screen rectangle of the arena markers, for a point relative to the screen's centre.
struct MarkerRect {
    // Within 2.5 % of the width beside the screen and 10 % of the height above or below it.
    static bool OnScreen(float x, float y, float w, float h) {
        return x >= -0.525f * w && x <= 0.525f * w && y >= -0.6f * h && y <= 0.6f * h;
    }
    // Clamped 2.5 % of the width and 5 % of the height inside the screen's edges.
    static engine::Vector3 Pinned(float x, float y, float w, float h);
    // The point relative to the centre where the main camera shows `world`; false without a camera.
    static bool Project(const engine::Vector3& world, float& x, float& y, float& w, float& h);
};

}  // namespace arena::screens
