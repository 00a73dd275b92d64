#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <tsl/ordered_map.h>

#include "app/ui/UIComponent.h"

namespace engine {
class GameObject;
class GridLayoutGroup;
class Image;
class RectTransform;
class ScrollRect;
class Button;
class Text;
}  // namespace engine
namespace msg::structs {
class HeroInfo;
class ItemInfo;
}  // namespace msg::structs

namespace features::equipment {

class EquipNode;

// A grid of one hero's six equipment positions (21 to 26), one EquipNode each; a fill selects
// position 21. Nothing carries it yet. A content narrower than one cell counts as one column.
// Main thread only.
class EquipScrollView : public app::UIComponent {
public:
    using ItemPtr = std::shared_ptr<const msg::structs::ItemInfo>;

    EquipScrollView() = default;
    EquipScrollView(const EquipScrollView&) = default;

    void OnStart() override;
    // The data is not read; Show takes the hero.
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override;
    void Show(const std::shared_ptr<const msg::structs::HeroInfo>& hero);
    void InitContainer(const std::vector<std::int32_t>& list);

    std::shared_ptr<const msg::structs::HeroInfo> heroInfo;
    tsl::ordered_map<std::int32_t, ItemPtr> DicEquips;
    std::vector<std::int32_t> dataList;
    std::vector<std::shared_ptr<EquipNode>> cacheObjs;

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<engine::RectTransform> content_;
    std::shared_ptr<engine::GridLayoutGroup> grid_;
    std::shared_ptr<engine::ScrollRect> scroll_;
    std::shared_ptr<engine::GameObject> template_;
};

// One position: the piece worn there (or the empty position), a selection mark for the chosen
// position, a redraw when the chosen position's piece changes, and a tap that opens the change
// dialog for its position.
class EquipNode : public app::UIComponent {
public:
    EquipNode() = default;
    EquipNode(const EquipNode&) = default;

    void OnStart() override;
    // The data is not read; Show takes the piece.
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override;
    void Show(const EquipScrollView::ItemPtr& item);
    void ShowData(bool refresh);
    void OnButtonClick_mEquipItem();
    void Unsubscribe();

    EquipScrollView::ItemPtr itemInfo;
    std::int32_t Position = 0;
    std::shared_ptr<engine::GameObject> mEquipItem, mSelectImg;
    std::shared_ptr<engine::Image> mIcon;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void OnChoose(std::int32_t position);
    void OnEquipChange();
    std::int32_t NamedPosition() const;
};

// A sale panel laid out as the new-equipment offer, with no data or action of its own.
class EquipSell : public app::UIComponent {
public:
    EquipSell() = default;
    EquipSell(const EquipSell&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    std::shared_ptr<engine::Button> mSellBtn, mCloseBtn;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::equipment
