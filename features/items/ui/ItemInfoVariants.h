#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace msg::structs {
class ItemInfo;
}

namespace features::itemsui {

// Narrower detail panels that templates may carry; no screen fills them yet. Main thread only.

// Equipment: icon, function text, type icon, power as int32, stars, and up to four attachment
// lines "<name>+<value>" by ascending property id (a received map keeps no order).
class ItemInfo_TypeEquip : public app::UIComponent {
public:
    ItemInfo_TypeEquip() = default;
    ItemInfo_TypeEquip(const ItemInfo_TypeEquip&) = default;

    void OnStart() override;
    // The data is not read; Show takes the piece.
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override {}
    void Show(const msg::structs::ItemInfo& item);

    std::shared_ptr<engine::Text> mInfoText[4], mHp, mName;
    std::shared_ptr<engine::Image> mEquipIcon, mIcon;
    std::shared_ptr<engine::GameObject> mStarRoot;
};

// Ordinary items: icon, function text, type icon and stars by the item's colour.
class ItemInfo_TypeItem : public app::UIComponent {
public:
    ItemInfo_TypeItem() = default;
    ItemInfo_TypeItem(const ItemInfo_TypeItem&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override {}
    void Show(const msg::structs::ItemInfo& item);

    std::shared_ptr<engine::Text> mName;
    std::shared_ptr<engine::Image> mEquipIcon, mIcon;
    std::shared_ptr<engine::GameObject> mStarRoot;
};

// Books: only its star row is looked up again on every show.
class ItemInfo_TypeKnowledge : public app::UIComponent {
public:
    ItemInfo_TypeKnowledge() = default;
    ItemInfo_TypeKnowledge(const ItemInfo_TypeKnowledge&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override {}

    std::shared_ptr<engine::GameObject> mStarRoot;
};

}  // namespace features::itemsui
