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
}  // namespace engine

namespace ui {

// The fill-only form of the recycling list (and its sample part): one node per item, made once
// by InitContainer, nothing recycled while scrolling. The sample's OnShow fills from its own
// data list, which nothing fills, so it shows no node. Main thread only.
class GridScrollView : public app::UIComponent {
public:
    GridScrollView() = default;
    GridScrollView(const GridScrollView&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    // Makes one node per item (OnShow of each node with the int 1, as the sample does).
    void InitContainer(const std::vector<std::int32_t>& items);

    std::vector<std::int32_t> dataList;
    const std::shared_ptr<engine::RectTransform>& content() const { return content_; }
    const std::vector<std::shared_ptr<engine::GameObject>>& nodes() const { return nodes_; }

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<engine::RectTransform> content_;
    std::shared_ptr<engine::GameObject> template_;
    std::shared_ptr<engine::ScrollRect> scroll_;
    std::shared_ptr<engine::GridLayoutGroup> grid_;
    std::vector<std::shared_ptr<engine::GameObject>> nodes_;
};

}  // namespace ui
