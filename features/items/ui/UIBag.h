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

class ItemInfo;
class LeftTabScrollView;

// The older bag screen "UIBag": the bag screen's tabs and grid with the item detail panel in
// place of the sell panel, and a use button (which does nothing) for items whose function offers
// one; the resource bar shows mode 0. Nothing opens it but its name. Main thread only.
class UIBag : public app::UIComponent {
public:
    static constexpr const char* kName = "UIBag";

    UIBag() = default;
    UIBag(const UIBag&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void SwitchType(std::int32_t type);
    void Bag_Item_Change();
    void OnButtonClick_mReturnBtn();

    BagSelectNew bs;
    std::shared_ptr<engine::Button> mReturnBtn, mUseBtn, mButton2, mListBtn;
    std::shared_ptr<engine::Text> mNothingTip1, mNothingTip2, mTitle, mUseBtnText;
    std::shared_ptr<engine::GameObject> mNothingTip, mTopResource, mBagTitleSlider;
    std::shared_ptr<ItemInfo> mItemInfo;
    std::shared_ptr<BagGridScrollView> mBagGridScrollView;
    std::shared_ptr<LeftTabScrollView> mLeftTabScrollView;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void FindParts();
    void OnSelect(std::shared_ptr<msg::structs::ItemInfo> item);
};

}  // namespace features::itemsui
