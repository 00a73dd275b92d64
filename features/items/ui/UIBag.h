#pragma once

#include <memory>

#include "features/items/ui/BagScreen.h"

namespace msg::structs {
class ItemInfo;
}

namespace features::itemsui {

class ItemInfo;

// The older bag screen "UIBag": the bag screen's tabs and grid with the item detail panel in
// place of the sell panel, and a use button (which does nothing) for items whose function offers
// one; the resource bar shows mode 0. Nothing opens it but its name. Main thread only.
class UIBag : public BagScreen {
public:
    static constexpr const char* kName = "UIBag";

    UIBag() : BagScreen(kName, 0, false) {}
    UIBag(const UIBag&) = default;

    void OnStart() override;

    std::shared_ptr<ItemInfo> mItemInfo;

protected:
    void FindParts() override;
    void ShowDetail(bool shown) override;
    void OnSelect(std::shared_ptr<msg::structs::ItemInfo> item) override;
};

}  // namespace features::itemsui
