#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace features::itemsui {

// A small item button of the templates: what it shows is the template's, and its click does
// nothing. Each show leaves exactly one listener on the button.
class ItemNode : public app::UIComponent {
public:
    ItemNode() = default;
    ItemNode(const ItemNode&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnButtonClick_mItemBtn() {}

    std::shared_ptr<engine::Text> mItemText2, mItemText1, mItemCount;
    std::shared_ptr<engine::RectTransform> mCountRoot;
    std::shared_ptr<engine::Image> mImg;
    std::shared_ptr<engine::Button> mItemBtn;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::itemsui
