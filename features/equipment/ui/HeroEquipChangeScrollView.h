#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"

namespace engine {
class GameObject;
class GridLayoutGroup;
class RectTransform;
class ScrollRect;
struct Vector2;
}  // namespace engine
namespace msg::structs {
class ItemInfo;
}

namespace features::equipment {

// The change dialog's row of candidate pieces for the chosen hero and slot: the hero's own piece
// first, then bag pieces of that position up to the level limit by power (stable), over at most
// ten recycled nodes. A show preselects the most powerful piece that no other hero wears (the
// worn one wins a tie) and publishes HeroEquipChoose; an empty list publishes nothing. Main thread
// only.
class HeroEquipChangeScrollView : public app::UIComponent {
public:
    using ItemPtr = std::shared_ptr<const msg::structs::ItemInfo>;
    static constexpr std::int32_t kColumns = 10;

    HeroEquipChangeScrollView() = default;
    HeroEquipChangeScrollView(const HeroEquipChangeScrollView&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override {}
    void OnGridScrollRectDrag(const engine::Vector2& value);

    std::vector<ItemPtr> dataList;
    std::vector<std::shared_ptr<engine::GameObject>> nodeList;
    std::int32_t xVisibleCount = 0, yVisibleCount = 0, templatePoolSize = 0, rowCount = 0, currRow = 0, lastHideCount = 0;

protected:
    void OnDestroy() override;

private:
    void Bind(const std::shared_ptr<engine::GameObject>& node, std::size_t index);
    std::shared_ptr<engine::RectTransform> content_;
    std::shared_ptr<engine::GridLayoutGroup> grid_;
    std::shared_ptr<engine::ScrollRect> scroll_;
    std::shared_ptr<engine::GameObject> template_;
};

// One candidate: the piece's cell, a selection mark for the chosen uid, and a bobbing arrow when
// it is more powerful than the worn piece (or the slot is empty).
class HeroEquipChangeNode : public app::UIComponent {
public:
    HeroEquipChangeNode() = default;
    HeroEquipChangeNode(const HeroEquipChangeNode&) = default;

    void OnStart() override;
    // The data is not read; Show takes the piece.
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override;
    void Show(const HeroEquipChangeScrollView::ItemPtr& item);
    void ShowChoose();
    void OnButtonClick_mItem();

    HeroEquipChangeScrollView::ItemPtr itemInfo;
    std::shared_ptr<engine::GameObject> mItem, mSelectImg, mArrow;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::equipment
