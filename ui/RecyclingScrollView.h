#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"
#include "platform/engine/Vector2.h"

namespace engine {
class GameObject;
class GridLayoutGroup;
class HorizontalLayoutGroup;
class LayoutGroup;
class RectTransform;
class ScrollRect;
class VerticalLayoutGroup;
}  // namespace engine

namespace ui {

// The full form of the recycling list: a long data list shown through a small pool of node
// objects under "Viewport/Content", moved from one end to the other and re-bound as the view
// scrolls. Only as many nodes exist as the view shows plus one (one row more in a grid); a scroll
// notification that leaves the hidden count unchanged costs one division, one that changes it
// moves and re-binds only the nodes that change ends, and lays the content out at once.
//
// A list class says its layout (Layout), how many items it has (ItemCount) and how a node shows an
// item (BindNode; by default the node's screen part gets the index as an int32). The node template
// is the content's first child at start, a complete node whose part is already bound; the list
// takes it out of the content and destroys it with itself. Sizes are size offsets. A node size that
// is not a positive number makes the list show nothing. Main thread only.
class RecyclingScrollView : public app::UIComponent {
public:
    enum class ContainerType : std::int32_t { Vertical = 0, Horizontal = 1, Grid = 2 };

    RecyclingScrollView() = default;
    RecyclingScrollView(const RecyclingScrollView&) = default;

    void OnStart() override;
    // Fills from the list's own items (the data value is for the list classes that read it).
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override {}

    // The scroll steps of the three layouts (the position is not read).
    void OnScrollVertical(const engine::Vector2& position);
    void OnScrollHorizontal(const engine::Vector2& position);
    void OnScrollGrid(const engine::Vector2& position);

    std::int32_t templatePoolSize = 0;
    std::int32_t lastHideCount = 0;
    std::int32_t beginIndexByTemplatePool = 0;
    std::int32_t visibleCount = 0;
    std::vector<std::shared_ptr<engine::RectTransform>> nodeList;
    std::int32_t xVisibleCount = 0;
    std::int32_t yVisibleCount = 0;
    std::int32_t rowCount = 0;
    std::int32_t currRow = 0;
    ContainerType cType = ContainerType::Vertical;

    const std::shared_ptr<engine::RectTransform>& content() const { return content_; }
    const std::shared_ptr<engine::ScrollRect>& scrollRect() const { return scroll_; }
    const std::shared_ptr<engine::GameObject>& nodeTemplate() const { return template_; }

protected:
    virtual ContainerType Layout() const { return ContainerType::Vertical; }
    virtual std::int32_t ItemCount() const = 0;
    // Shows item `index` on the node.
    virtual void BindNode(engine::GameObject& node, std::int32_t index);
    // Called once for each new node, before its OnStart.
    virtual void PrepareNode(engine::GameObject&) {}
    // Runs the list's fill: what OnShow does after reading its data.
    void Fill();
    // Where the leading empty space of a vertical list goes: the layout's top padding here; a list
    // may keep it in a spacer instead (SetLeadingSpace and FinishVerticalStep go together).
    virtual void SetLeadingSpace(std::int32_t pixels);
    // The child position a node leaving at the top is taken from.
    virtual std::int32_t FirstNodeSlot() const { return 0; }
    virtual void FinishVerticalStep();

    void OnDestroy() override;

    // The node extent along the list (height; width for Horizontal) and the view's.
    float NodeExtent() const;
    std::shared_ptr<engine::RectTransform> view_;
    std::shared_ptr<engine::RectTransform> content_;
    std::shared_ptr<engine::RectTransform> templateRect_;
    std::shared_ptr<engine::GameObject> template_;
    std::shared_ptr<engine::ScrollRect> scroll_;
    std::shared_ptr<engine::LayoutGroup> layout_;
    std::shared_ptr<engine::GridLayoutGroup> grid_;

private:
    void Bind(const std::shared_ptr<engine::RectTransform>& node, std::int32_t index);
    void LinearStep(float offset);
    void Rebuild();
    bool usable_ = false;
};

}  // namespace ui
