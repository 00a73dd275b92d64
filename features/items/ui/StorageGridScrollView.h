#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"
#include "features/items/ui/BagGridScrollView.h"

namespace engine {
class Button;
class GameObject;
class GridLayoutGroup;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace features::itemsui {

class StorageItemNode;

// A grid of the bag's items of one type in the store's order, one cell per entry (no recycling);
// no screen shows it yet. A content narrower than one cell counts as one column. Main thread only.
class StorageGridScrollView : public app::UIComponent {
public:
    StorageGridScrollView() = default;
    StorageGridScrollView(const StorageGridScrollView&) = default;

    void OnStart() override;
    // The data is not read; Show takes the selection.
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override;
    void Show(const BagSelectNew& select);
    void InitContainer(const std::vector<BagGridScrollView::ItemPtr>& list);

    std::vector<BagGridScrollView::ItemPtr> dataList;
    std::vector<std::shared_ptr<engine::GameObject>> cacheObjs;
    const std::shared_ptr<engine::RectTransform>& content() const { return content_; }

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<engine::RectTransform> content_;
    std::shared_ptr<engine::GridLayoutGroup> grid_;
    std::shared_ptr<engine::ScrollRect> scroll_;
    std::shared_ptr<engine::GameObject> template_;
};

// One storage cell: icon and count; its selection lights only for the very record published.
class StorageItemNode : public app::UIComponent {
public:
    StorageItemNode() = default;
    StorageItemNode(const StorageItemNode&) = default;

    void OnStart() override;
    // The data is not read; Show takes the item.
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override;
    void Show(const BagGridScrollView::ItemPtr& item);
    void OnButtonClick_mItem();

    BagGridScrollView::ItemPtr curItem;
    std::shared_ptr<engine::Button> mItem;
    std::shared_ptr<engine::GameObject> mSelectImg;
    std::shared_ptr<engine::Text> mText;
    std::shared_ptr<engine::Image> mIcon, mBG;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void OnSelect(std::shared_ptr<msg::structs::ItemInfo> item);
};

}  // namespace features::itemsui
