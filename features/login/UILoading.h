#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace features::login {

// The progress bar between the character login and the world map: creeps to 80% by itself, takes
// the map's progress (31005) and, once the map reports its load complete (31006), creeps to 100%
// and holds there 5 s. The world map and arena modules close it. Main thread only.
class UILoading : public app::UIComponent {
public:
    static constexpr const char* kName = "UILoading";

    UILoading() = default;
    UILoading(const UILoading&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    std::shared_ptr<engine::Slider> mSlider;
    std::shared_ptr<engine::Text> mText;
    std::shared_ptr<engine::Text> mTitle;
    std::shared_ptr<engine::Image> mIcon;
    std::shared_ptr<engine::Image> mIcon1;
    std::shared_ptr<engine::Button> mBtn;
    float progress = 0.0f;
    std::int32_t step = 0;
    float showTime = 0.0f;

    // "{0}%" with the progress in percent rounded to 2 decimals, ties to even.
    static std::string PercentText(float progress);

protected:
    void Update() override;
    void OnDestroy() override { OnHide(); }

private:
    void Show();
    void OnProgress(float value);
    void OnCompleted() { step = 2; }
    bool subscribed_ = false;
};

}  // namespace features::login
