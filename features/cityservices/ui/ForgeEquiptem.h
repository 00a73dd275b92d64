#pragma once

#include <memory>

#include "app/ui/UIComponent.h"
#include "features/cityservices/ui/UIBlacksmithShop.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace features::cityservices {

// A forge order cell: draws one order record (empty, filled with the part's icon and level, or
// locked with the slot's Relation), marks the selected order, plays the ripple of its selection
// frame and the pop-in of its filled face; a touch selects its order (31015) and, when the order
// can be chosen, opens the order pop-up. Lives in the forge screen's template. Main thread only.
class ForgeEquiptem : public app::UIComponent {
public:
    static constexpr const char* kPopUp = "UIBlacksmithShopPop";

    ForgeEquiptem() = default;
    ForgeEquiptem(const ForgeEquiptem&) = default;

    void OnStart() override;
    // Data: the order record (UIBlacksmithShop::OrderDef); anything else is refused (logged) and
    // the cell keeps what it shows.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void ShowChoose();
    void ShowEquip();
    void OnButtonClick_mButton();

    std::shared_ptr<engine::Button> mButton;
    std::shared_ptr<engine::GameObject> mNormal, mGray, mLock;
    std::shared_ptr<engine::Image> mEquipImg;
    std::shared_ptr<engine::Text> mLevel;
    std::shared_ptr<engine::Text> mNumberText;
    std::shared_ptr<engine::Image> mBG;
    std::shared_ptr<engine::Image> mSelectImg, mSelectImg1, mSelectImg2;
    UIBlacksmithShop::OrderPtr od;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::cityservices
