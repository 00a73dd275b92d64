#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"
#include "core/BoxedValue.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Rect.h"

namespace engine {
class Button;
}

namespace app {

// A vertical scrolling list of groups, each a header followed by a grid of equal nodes. Every group
// and node is laid out as a rectangle; only those that overlap the visible area hold a scene object,
// taken from an idle stack (one for groups, one for nodes) or copied from the group or node
// template. The view places the objects; a list class fills them by overriding ShowGroup and
// ShowNode, which run once each time an item gets an object.
//
// Parts under the view's object: "Viewport" (its width is the view's width), "Viewport/Content"
// (scrolled by raising its local y), and the templates "Viewport/Content/GroupTemplate" and
// "Viewport/Content/NodeTemplate", whose sizes come from their RectTransforms. The view's
// ScrollRect drives the visibility pass.
class CompositeScrollView : public UIComponent {
public:
    // Measured from the templates when the view starts; each view has its own.
    struct Layout {
        float viewportWidth = 0.0f;
        // Nodes per row: the viewport width over the node width, truncated, and at least 1.
        std::int32_t xCount = 1;
        float nodeWidth = 0.0f;
        float nodeHeight = 0.0f;
        // An unfolded group without nodes still takes one node row below its header.
        bool emptyGroupTakesNodeRow = true;
    };

    // What list classes differ by; set before OnStart.
    struct Options {
        bool emptyGroupTakesNodeRow = true;
        // A group's nodes are placed, shown and given back only while its header is in view; a
        // header leaving the view leaves its nodes as they are.
        bool nodesOnlyWithHeaderInView = false;
    };

    // A laid-out record. rect: x from the content's left edge, y its top edge (0 at the top of the
    // content, negative below). It holds an object in `node` exactly while Visible.
    class CustomLayoutCanvas {
    public:
        virtual ~CustomLayoutCanvas() = default;
        engine::Rect rect;
        std::shared_ptr<engine::GameObject> node;
        bool Visible = false;
        virtual float Height() const = 0;
    };

    class CustomLayoutNode : public CustomLayoutCanvas {
    public:
        core::BoxedValue objData;
        float Height() const override { return rect.height; }
    };

    class CustomLayoutGroup : public CustomLayoutCanvas {
    public:
        explicit CustomLayoutGroup(std::shared_ptr<const Layout> layout) : layout_(std::move(layout)) {}
        bool unFold = true;
        core::BoxedValue objData;
        std::vector<std::shared_ptr<CustomLayoutNode>> nodeList;
        float Height() const override { return rect.height; }
        // The header plus, when unfolded with nodes, one node height per row.
        float AllHeight() const;

    private:
        std::shared_ptr<const Layout> layout_;
    };

    CompositeScrollView();
    CompositeScrollView(const CompositeScrollView& other);

    // Finds the parts, measures the templates, detaches the templates from the content and listens
    // to scrolling. Throws when a part is missing.
    void OnStart() override;
    // Lays the view out again; the data is not used.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override {}

    // Appends a group (header as wide as the viewport, as high as the group template), unfolded and
    // hidden, keeping its data. It takes no room until the next ReLayout.
    std::shared_ptr<CustomLayoutGroup> AddGroupCanvas(const core::BoxedValue& data);
    // Appends a node (the node template's size) to the group.
    std::shared_ptr<CustomLayoutNode> AddNodeCanvas(const core::BoxedValue& data,
                                                    const std::shared_ptr<CustomLayoutGroup>& group);
    // Hides everything, lays out and shows what is visible.
    void ReLayout();
    // Drops every group and node, their objects going back to the idle stacks; the view stays
    // started, ready to be filled again.
    void Clear();

    // True when A and B (with B's y negated first) overlap; touching edges do not.
    static bool IsOverlaps(const engine::Rect& a, const engine::Rect& b);

    const Layout& layout() const { return *layout_; }
    const std::vector<std::shared_ptr<CustomLayoutGroup>>& customCanvasList() const { return customCanvasList_; }
    const engine::Rect& viewportRect() const { return viewportRect_; }
    std::size_t idleGroups() const { return groupTemplateStack_.size(); }
    std::size_t idleNodes() const { return nodeTemplateStack_.size(); }
    const std::shared_ptr<engine::Transform>& content() const { return content_; }
    // The group whose data is the same object (or equal value) as `data`; none when there is none.
    std::shared_ptr<CustomLayoutGroup> FindGroup(const core::BoxedValue& data) const;

    // Gives a header's button one listener, in place of its others: fold or unfold the group and
    // lay the view out again.
    void BindFoldButton(const std::shared_ptr<engine::Button>& button, const std::shared_ptr<CustomLayoutGroup>& group);

    Options options;

protected:
    void OnDestroy() override;
    // Fill a header or node object that has just come into view with its item's data.
    virtual void ShowGroup(engine::GameObject&, const core::BoxedValue&) {}
    virtual void ShowNode(engine::GameObject&, const core::BoxedValue&) {}

private:
    void RunLayout();
    void VisibilityPass();
    // Gives the item an object when it came into view (true: it must be shown) or takes it back.
    bool Apply(CustomLayoutCanvas& rec, std::vector<std::shared_ptr<engine::GameObject>>& stack,
               const std::shared_ptr<engine::GameObject>& tmpl);
    static void Park(CustomLayoutCanvas& rec, std::vector<std::shared_ptr<engine::GameObject>>& stack);
    void RequireStarted() const;

    std::shared_ptr<Layout> layout_;
    engine::Rect viewportRect_;
    std::shared_ptr<engine::Transform> viewport_;
    std::shared_ptr<engine::Transform> content_;
    std::shared_ptr<engine::GameObject> groupTemplate_;
    std::shared_ptr<engine::GameObject> nodeTemplate_;
    std::vector<std::shared_ptr<engine::GameObject>> groupTemplateStack_;
    std::vector<std::shared_ptr<engine::GameObject>> nodeTemplateStack_;
    std::vector<std::shared_ptr<CustomLayoutGroup>> customCanvasList_;
    float groupHeight_ = 0.0f;
    std::uint64_t passCount_ = 0;
};

}  // namespace app
