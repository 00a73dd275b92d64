#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace features::tasks {

// The button guide on the tip layer ("Root/mBtnGuideRoot" of UITipRoot): a hand that points at one
// button of a chain after another, each named by a Guide_button_path row. It polls every 0.15 s
// until the control is active, slides in after the row's Wait_time + 0.1 s, then nudges every 0.8 s
// with a growing, fading ring until the button is pressed; the last press clears the goto target.
// A touch anywhere hides the guide and clears the goto target but keeps the chain: pressing the
// pointed button later goes on. A chain id without a row ends the chain with one log line. All
// timing rides on the guide's own elements' tweens. Main thread only.
class BtnGuideRoot : public app::UIComponent {
public:
    BtnGuideRoot() = default;
    BtnGuideRoot(const BtnGuideRoot&) = default;

    static std::weak_ptr<BtnGuideRoot>& instance();

    void OnStart() override;
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override {}

    // Starts a chain; an empty list does nothing.
    void ShowBtnGuide(const std::vector<std::int32_t>& list);
    void ShowBtnGuide(std::int32_t btn_id);
    void BtnClick();
    void HandPointMove();

    std::shared_ptr<engine::RectTransform> mHandPoint0;
    std::shared_ptr<engine::RectTransform> mHandPoint1;
    std::shared_ptr<engine::Image> mHandImg;
    std::shared_ptr<engine::Image> mCircleLight;
    std::vector<std::int32_t> ListBtn;
    std::shared_ptr<engine::Button> TargetBtn;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Attach();
    void Detach();
    std::weak_ptr<engine::Button> attachedTo_;
    int attachedId_ = 0;
};

}  // namespace features::tasks
