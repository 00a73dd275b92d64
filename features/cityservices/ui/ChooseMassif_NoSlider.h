#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Text;
}

namespace features::cityservices {

// The plot choice panel without a slider: shows one plant's name and growing time. The data's
// text form is the plant id; a text that is no whole int32, or an id without a Plant row, leaves
// both texts as they are. Nothing in the client opens it. Main thread only.
class ChooseMassif_NoSlider : public app::UIComponent {
public:
    static constexpr const char* kName = "ChooseMassif_NoSlider";

    ChooseMassif_NoSlider() = default;
    ChooseMassif_NoSlider(const ChooseMassif_NoSlider&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override {}

    std::shared_ptr<engine::Text> mTimeText, mTitleText;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::cityservices
