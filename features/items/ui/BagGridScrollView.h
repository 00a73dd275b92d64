#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class GameObject;
class GridLayoutGroup;
class Image;
class RectTransform;
class ScrollRect;
class Text;
struct Vector2;
}  // namespace engine
namespace msg::structs {
class ItemInfo;
}

namespace features::itemsui {

// What a bag screen hands its grid: the grid reads only the item type.
struct BagSelectNew {
    std::int32_t curTypeSelect = 1;
    std::shared_ptr<msg::structs::ItemInfo> curItem;
    std::int32_t bagType = 0;
};

// The bag grid: the bag's items of one type, then the pieces the heroes wear, highest quality first
// (stable: bag before worn), in six columns over a pool of (visible rows + 1) rows of cells that
// are re-bound as the view scrolls. Each showing destroys the cells and makes new ones; the host
// publishes Storage_Bag_ItemSel_Change with the first entry. An item without an Item row is
// skipped (logged); a cell of no height shows nothing. Main thread only.
class BagGridScrollView : public app::UIComponent {
public:
    // The store's and the hero store's own records, never changed here (the selection event carries them).
    using ItemPtr = std::shared_ptr<msg::structs::ItemInfo>;
    static constexpr std::int32_t kColumns = 6;

    BagGridScrollView() = default;
    BagGridScrollView(const BagGridScrollView&) = default;

    void OnStart() override;
    // The data is not read; Show takes the selection.
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override {}
    void Show(const BagSelectNew& select);
    void OnScroll(const engine::Vector2& position);

    // The listed items of a type in display order (exposed for the benchmark).
    static std::vector<ItemPtr> Collect(std::int32_t type);

    std::int32_t templatePoolSize = 0, lastHideCount = 0, beginIndexByTemplatePool = 0, visibleCount = 0;
    std::vector<std::shared_ptr<engine::GameObject>> nodeList;
    std::int32_t xVisibleCount = 0, yVisibleCount = 0, rowCount = 0, currRow = 0;
    std::vector<ItemPtr> dataList;

    const std::shared_ptr<engine::RectTransform>& content() const { return content_; }

protected:
    void OnDestroy() override;

private:
    void Bind(const std::shared_ptr<engine::GameObject>& cell, std::size_t index);
    std::shared_ptr<engine::RectTransform> view_, content_;
    std::shared_ptr<engine::GridLayoutGroup> grid_;
    std::shared_ptr<engine::ScrollRect> scroll_;
    std::shared_ptr<engine::GameObject> template_;
};

// One bag cell: icon, quality frame, count or level, the wearer's avatar, stars when `showStar`,
// and a selection frame that pulses while the published selection is this very item.
class BagItemNode : public app::UIComponent {
public:
    BagItemNode() = default;
    BagItemNode(const BagItemNode&) = default;

    void OnStart() override;
    // The data is not read; Show takes the item.
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override;
    void Show(const BagGridScrollView::ItemPtr& item);
    void Create(std::int32_t index);
    void OnButtonClick_mItem();

    static float EntranceDelay(std::int32_t index);

    BagGridScrollView::ItemPtr curItem;
    bool showStar = false;
    std::shared_ptr<engine::Button> mItem;
    std::shared_ptr<engine::Image> mIcon, mBG, mSelectImg, mImg;
    std::shared_ptr<engine::Text> mText;
    std::shared_ptr<engine::GameObject> mItemStar, mHeroItem;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void OnSelect(std::shared_ptr<msg::structs::ItemInfo> item);
};

}  // namespace features::itemsui
