#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Slider;
class Image;
class Text;
}  // namespace engine

namespace features::itemsui {

// The header over the storage screen's list: its title by bag type (0 the bag, else the storage),
// set again on every Bag_Item_Change while shown. The slider and its labels are the template's.
class TitleSlider : public app::UIComponent {
public:
    static constexpr const char* kBagTitle = "ui_txt_storage_03";
    static constexpr const char* kStorageTitle = "ui_txt_storage_02";

    TitleSlider() = default;
    TitleSlider(const TitleSlider&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void ShowResource();

    std::int32_t bagType = 0;

protected:
    void OnDestroy() override { OnHide(); }

private:
    std::shared_ptr<engine::Text> mListTitle, mBagCount, mTitle;
    std::shared_ptr<engine::Slider> mBagSlider;
    std::shared_ptr<engine::Image> mIcon;
};

}  // namespace features::itemsui
