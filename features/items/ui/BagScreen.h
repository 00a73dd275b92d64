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

// What the two bag screens share: item-type tabs, the grid of the chosen type, the empty tip,
// the buttons and the bus wiring. Every showing, and every Bag_Item_Change while open, ends on
// the current type with its first item chosen. While open the screen owns
// Storage_LeftTypeTab_Change and Storage_Bag_ItemSel_Change: it clears their subscribers before
// it subscribes again and when it hides. A screen adds its detail panel through the hooks.
// Main thread only.
class BagScreen : public app::UIComponent {
public:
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
    std::shared_ptr<engine::Text> mNothingTip1, mNothingTip2, mTitle, mUseBtnText;
    std::shared_ptr<engine::GameObject> mNothingTip, mTopResource, mBagTitleSlider;
    std::shared_ptr<BagGridScrollView> mBagGridScrollView;
    std::shared_ptr<LeftTabScrollView> mLeftTabScrollView;

protected:
    BagScreen(const char* name, std::int32_t resourceMode, bool detailBeforeChoice)
        : name_(name), resourceMode_(resourceMode), detailBeforeChoice_(detailBeforeChoice) {}
    BagScreen(const BagScreen&) = default;

    void OnDestroy() override { OnHide(); }
    // The parts found again at every showing.
    void FindSharedParts();
    // The end of OnStart on both screens: the turning ring, the empty tip's texts, a fresh choice.
    void FinishStart();
    // The type's icon and name in the grid's header.
    void ShowTypeHeader(std::int32_t itemType);

    virtual void FindParts() = 0;
    virtual void ShowDetail(bool shown) = 0;
    virtual void OnSelect(std::shared_ptr<msg::structs::ItemInfo> item) = 0;
    virtual void AfterShow() {}

private:
    const char* name_;
    std::int32_t resourceMode_;
    bool detailBeforeChoice_;  // the detail panel is shown before the first item is chosen
};

}  // namespace features::itemsui
