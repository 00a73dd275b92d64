#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace features::itemsui {

// A type button with a selection mark, as the templates place it: its click does nothing, and
// hiding it removes only its own listener.
class ItemTypeBtn1 : public app::UIComponent {
public:
    ItemTypeBtn1() = default;
    ItemTypeBtn1(const ItemTypeBtn1&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnButtonClick_mButton() {}

    std::shared_ptr<engine::Button> mButton;
    std::shared_ptr<engine::Image> mSelect;

protected:
    void OnDestroy() override { OnHide(); }

private:
    int listener_ = 0;
};

}  // namespace features::itemsui
