#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
struct Vector2;
}  // namespace engine

namespace features::itemsui {

class LeftTabItemNode;

// The bag screens' column of item-type tabs: the Item_type rows shown as tabs, by Tab_order
// (stable), on a vertical recycling list with the spacer "TakeSpace". Every show rebuilds the
// nodes and then announces the first row with Tab_order 1 (stored order) on
// Storage_LeftTypeTab_Change; with no such row nothing is announced. The hosts clear the event's
// subscribers before each show and when they hide. Main thread only.
class LeftTabScrollView : public app::UIComponent {
public:
    LeftTabScrollView() = default;
    LeftTabScrollView(const LeftTabScrollView&) = default;

    void OnStart() override;
    // The data is not read.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void InitContainer(const std::vector<std::int32_t>& list);
    void OnScroll(const engine::Vector2& position);

    std::int32_t templatePoolSize = 0, lastHideCount = 0, beginIndexByTemplatePool = 0, visibleCount = 0;
    std::vector<std::shared_ptr<LeftTabItemNode>> cacheNodes;
    std::vector<std::int32_t> dataList;

protected:
    void OnDestroy() override;

private:
    float TemplateHeight() const;
    std::shared_ptr<engine::RectTransform> view_, content_, template_, mTakeSpace;
    std::shared_ptr<engine::ScrollRect> scroll_;
};

// One tab: its type's icon and a mark shown while its type is the selected one.
class LeftTabItemNode : public app::UIComponent {
public:
    LeftTabItemNode() = default;
    LeftTabItemNode(const LeftTabItemNode&) = default;

    void OnStart() override;
    // The data is the selected type as the node first hears it.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void UpdateItem(std::int32_t type, std::int32_t _id);
    void OnButtonClick_mItemTypeBtn();
    void OnLeftTypeTabChange(std::int32_t _id);

    std::shared_ptr<engine::Image> mImg2, mTabImg;
    std::shared_ptr<engine::Button> mItemTypeBtn;
    std::int32_t curType = 0;
    std::int32_t id = 0;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::itemsui
