#pragma once

#include <memory>

#include "features/items/ui/BagScreen.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
namespace msg::structs {
class ItemInfo;
}

namespace features::itemsui {

class RightInfo;

// The bag screen "UIBagNew": item-type tabs, the grid of the chosen type, the detail and sell
// panel of the chosen item, a header naming the type, the resource bar in mode 1. Every showing,
// and every Bag_Item_Change while open, ends on the first tab's type with its first item chosen.
// While open it owns Storage_LeftTypeTab_Change and Storage_Bag_ItemSel_Change: it clears their
// subscribers before it subscribes again and when it hides. Main thread only.
class UIBagNew : public BagScreen {
public:
    static constexpr const char* kName = "UIBagNew";

    UIBagNew() : BagScreen(kName, 1, true) {}
    UIBagNew(const UIBagNew&) = default;

    void OnStart() override;

    std::shared_ptr<engine::Text> mInfoTitleText, mText;
    std::shared_ptr<engine::GameObject> mTopTabScrollView;
    std::shared_ptr<RightInfo> mRightInfo;

protected:
    void FindParts() override;
    void ShowDetail(bool shown) override;
    void OnSelect(std::shared_ptr<msg::structs::ItemInfo> item) override;
    void AfterShow() override;
};

}  // namespace features::itemsui
