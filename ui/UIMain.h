#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace ui {

class TipList;

// The root of the HUD over the world map "UIMain": holds the outer city, the chat strip and the
// tip list, shows the mask while the player's troop flies to its revive city, and opens the GM
// console from its GM button when the server sent GM commands before the HUD was shown.
// Instance() is the HUD root that started last, none once its object is gone. Main thread only.
class UIMain : public app::UIComponent {
public:
    UIMain() = default;
    UIMain(const UIMain&) = default;

    static std::shared_ptr<UIMain> Instance();

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void AllMask_Open();
    void AllMask_Close();
    void OnButtonClick_mGM();

    std::shared_ptr<engine::Button> mGM;
    std::shared_ptr<engine::Image> mAllMask;
    std::shared_ptr<engine::Image> mLocatorMonsterImg;
    std::shared_ptr<engine::Text> mLocatorText;
    std::shared_ptr<engine::Image> mLocatorChestImg;
    std::shared_ptr<engine::Image> mLocatorArrow;
    std::shared_ptr<engine::RectTransform> mLocator;
    std::shared_ptr<app::UIComponent> mChatShrunk;
    std::shared_ptr<TipList> mTipList;
    std::shared_ptr<engine::Image> mTip;
    std::shared_ptr<engine::Component> mOuterCity;
    std::shared_ptr<engine::Component> outerCity;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void FindParts();
};

}  // namespace ui
