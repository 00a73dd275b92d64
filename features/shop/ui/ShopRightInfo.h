#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine
namespace msg::structs {
class EquipInfo;
class ItemInfo;
}  // namespace msg::structs

namespace features::shop {

class ShopRightItemNode;

// What the market's detail panel and its cell draw: the chosen goods entry (buy mode) or the
// chosen own item (sell mode), or nothing.
struct ShopChosen {
    std::int32_t cfgId = 0;
    std::int64_t uid = 0;
    std::shared_ptr<const msg::structs::ItemInfo> item;  // the equipment data is read from here
};
// The entry the store's mode and choice name now; none when nothing is chosen.
bool FindShopChosen(ShopChosen& out);

// The market's detail panel: name, cell and property lines (or the description) of the chosen
// entry; hidden while nothing is chosen. Keeps no state: each OnShow redraws it from the store. A
// property without a Property row is skipped (logged). Main thread only.
class ShopRightInfo : public app::UIComponent {
public:
    ShopRightInfo() = default;
    ShopRightInfo(const ShopRightInfo&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnButtonClick_mBuyBtn() {}

    // The property lines of equipment props, by ascending property id.
    static std::string PropertyLines(const msg::structs::EquipInfo& equip);

    std::shared_ptr<engine::Text> mShopObjName, mInfoDetails, mInfoTitleText, mBuyText, mPriceText;
    std::shared_ptr<ShopRightItemNode> mShopRightItemNode;
    std::shared_ptr<engine::Button> mBuyBtn;

protected:
    void OnDestroy() override { OnHide(); }
};

// The detail panel's item cell: icon, quality background, level, stars and wearer of the chosen
// entry; left as it is while nothing is chosen.
class ShopRightItemNode : public app::UIComponent {
public:
    ShopRightItemNode() = default;
    ShopRightItemNode(const ShopRightItemNode&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnButtonClick_mItem() {}

    bool showStar = false;
    std::shared_ptr<engine::Button> mItem;
    std::shared_ptr<engine::Image> mIcon, mBG, mImg;
    std::shared_ptr<engine::Text> mText;
    std::shared_ptr<engine::GameObject> mItemStar, mHeroItem;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::shop
