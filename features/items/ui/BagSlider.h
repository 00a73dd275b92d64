#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

namespace features::itemsui {

// A count bar over a bag list: icon, count, title and slider under "mBagSlider", a list title
// beside it. No screen hosts it; showing it changes nothing (the bar the screens show is
// TitleSlider). Main thread only.
class BagSlider : public app::UIComponent {
public:
    BagSlider() = default;
    BagSlider(const BagSlider&) = default;

    void OnStart() override;
    // Draws nothing: the bar has no state of its own to show.
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override {}

    std::shared_ptr<engine::Image> mIcon;
    std::shared_ptr<engine::Text> mBagCount, mTitle, mListTitle;
    std::shared_ptr<engine::Slider> mBagSlider;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::itemsui
