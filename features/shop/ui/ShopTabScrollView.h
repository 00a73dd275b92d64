#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"

namespace engine {
class CanvasGroup;
class GameObject;
class GridLayoutGroup;
class Image;
class Button;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace features::shop {

class ShopTabNode;

// The market's item-type tab column: one ShopTabNode per id, in the given order, in a grid whose
// content grows to the rows it needs; every build then announces the default tab (the first
// Item_type row with Tab_order 1, in stored order) with ShopChooseItemTab. With no such row
// nothing is announced; a content narrower than one cell counts as one column. Main thread only.
class ShopTabScrollView : public app::UIComponent {
public:
    ShopTabScrollView() = default;
    ShopTabScrollView(const ShopTabScrollView&) = default;

    void OnStart() override;
    // The data is not read; Show takes the ids.
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override;
    void Show(const std::vector<std::int32_t>& ids);

    std::vector<std::int32_t> dataList;
    std::vector<std::shared_ptr<ShopTabNode>> cacheObjs;

protected:
    void OnDestroy() override;

private:
    void InitContainer();
    bool started_ = false;
    std::shared_ptr<engine::RectTransform> content_;
    std::shared_ptr<engine::GridLayoutGroup> grid_;
    std::shared_ptr<engine::ScrollRect> scroll_;
    std::shared_ptr<engine::GameObject> template_;
};

// One tab: the type's icon, a tap that clears the market's choice and announces the type, and a
// highlight that fades in for its own type and out for any other.
class ShopTabNode : public app::UIComponent {
public:
    ShopTabNode() = default;
    ShopTabNode(const ShopTabNode&) = default;

    void OnStart() override;
    // The data is the item-type id (int32).
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnButtonClick_mItemTypeBtn();

    std::int32_t Tab = 0;
    std::shared_ptr<engine::Button> mItemTypeBtn;
    std::shared_ptr<engine::Image> mTabImg, mImg2;
    std::shared_ptr<engine::CanvasGroup> highlight;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void OnChooseTab(std::int32_t tab);
};

}  // namespace features::shop
