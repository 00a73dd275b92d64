#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"
#include "features/items/ui/BagGridScrollView.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine
namespace msg::structs {
class ItemInfo;
}

namespace features::itemsui {

class ItemInfo;
class LeftTabScrollView;

// The storage screen "UIStorage": a bag tab and a storage tab over the same grid of the chosen
// item type, the type tabs, the detail panel of the chosen item, the title slider by bag kind and
// the resource bar in mode 0. While shown it owns the tab and selection events (cleared before it
// subscribes and when it hides); of Bag_Item_Change it removes only its own handler, so other
// open screens keep following the bag. Nothing opens it but its name. Main thread only.
class UIStorage : public app::UIComponent {
public:
    static constexpr const char* kName = "UIStorage";

    UIStorage() = default;
    UIStorage(const UIStorage&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void SwitchType(std::int32_t type);
    void OnButtonClick_mBagTabBtn();
    void OnButtonClick_mStorageTabBtn();
    void OnButtonClick_mReturnBtn();

    BagSelectNew bs{1, nullptr, 1};
    std::shared_ptr<ItemInfo> mItemInfo;
    std::shared_ptr<BagGridScrollView> mBagGridScrollView;
    std::shared_ptr<LeftTabScrollView> mLeftTabScrollView;
    std::shared_ptr<engine::GameObject> mTitleSlider, mTopResource, mBagTabSelImg, mStorageTabSelImg;
    std::shared_ptr<engine::Button> mToBagBtn, mButton2, mListBtn, mBagTabBtn, mStorageTabBtn, mReturnBtn;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void FindParts();
    void OnSelect(std::shared_ptr<msg::structs::ItemInfo> item);
    void OnBagChange();
    void ShowSlider();
    void ShowBar();
};

}  // namespace features::itemsui
