#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace features::cityservices {

// The plot choice panel with a slider area: finds its elements and fills none of them. Nothing in
// the client opens it; a template that carries it is opened by name. Main thread only.
class ChooseMassif : public app::UIComponent {
public:
    static constexpr const char* kName = "ChooseMassif";

    ChooseMassif() = default;
    ChooseMassif(const ChooseMassif&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override {}

    std::shared_ptr<engine::Image> mIcon;
    std::shared_ptr<engine::Text> mText, mTitle, mTimeText, mTitleText;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::cityservices
