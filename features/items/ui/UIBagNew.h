#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"
#include "features/items/ui/BagGridScrollView.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
namespace msg::structs {
class ItemInfo;
}

namespace features::itemsui {

class LeftTabScrollView;
class RightInfo;

// The bag screen "UIBagNew": item-type tabs, the grid of the chosen type, the detail and sell
// panel of the chosen item, a header naming the type, the resource bar in mode 1. Every showing,
// and every Bag_Item_Change while open, ends on the first tab's type with its first item chosen.
// While open it owns Storage_LeftTypeTab_Change and Storage_Bag_ItemSel_Change: it clears their
// subscribers before it subscribes again and when it hides. Main thread only.
class UIBagNew : public app::UIComponent {
public:
    static constexpr const char* kName = "UIBagNew";

    UIBagNew() = default;
    UIBagNew(const UIBagNew&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void SwitchType(std::int32_t type);
    void Bag_Item_Change();
    void OnButtonClick_mReturnBtn();
    void OnButtonClick_mUseBtn() {}
    void OnButtonClick_mButton2() {}
    void OnButtonClick_mListBtn() {}

    BagSelectNew bs;
    std::shared_ptr<engine::Button> mReturnBtn, mUseBtn, mButton2, mListBtn;
    std::shared_ptr<engine::Text> mNothingTip1, mNothingTip2, mTitle, mInfoTitleText, mUseBtnText, mText;
    std::shared_ptr<engine::GameObject> mNothingTip, mTopTabScrollView, mTopResource, mBagTitleSlider;
    std::shared_ptr<RightInfo> mRightInfo;
    std::shared_ptr<BagGridScrollView> mBagGridScrollView;
    std::shared_ptr<LeftTabScrollView> mLeftTabScrollView;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void FindParts();
    void OnSelect(std::shared_ptr<msg::structs::ItemInfo> item);
};

}  // namespace features::itemsui
