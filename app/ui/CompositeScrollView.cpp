/*
 * Shows a scrolling list of foldable groups, a header over a grid of nodes, and gives scene
 * objects only to records that come into view. RunLayout assigns the records their rectangles;
 * VisibilityPass, run on scrolling and after a layout, takes objects from the parking stacks or
 * clones a template, and parks those that left the view. Layout runs downward from 0, so y is zero
 * or negative. OnStart must come before ReLayout, because it finds the parts and measures the
 * templates.
 */
#include "app/ui/CompositeScrollView.h"

#include <cmath>
#include <limits>

#include "platform/engine/Debug.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/runtime/Exceptions.h"

namespace app {
namespace {

engine::Vector2 SizeOf(const std::shared_ptr<engine::GameObject>& go) {
    auto r = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    return r ? engine::Vector2(r->rect().width, r->rect().height) : engine::Vector2();
}

std::shared_ptr<engine::Transform> Part(engine::Transform& root, const char* path) {
    auto t = root.Find(path);
    if (!t) throw platform::NullReferenceException(std::string("CompositeScrollView: no part ") + path);
    return t;
}

// Whole nodes per row; a node wider than the viewport (or of no width) still makes one column.
std::int32_t NodesPerRow(float viewportWidth, float nodeWidth) {
    // The negated comparison also catches NaN. Further down, a viewport of 1000 over nodes of 300
    // gives 3.33, cut to 3 columns.
    if (!(nodeWidth > 0.0f)) return 1;
    const double ratio = static_cast<double>(viewportWidth) / static_cast<double>(nodeWidth);
    if (!(ratio >= 1.0)) return 1;
    if (ratio >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(ratio);
}

}  // namespace

float CompositeScrollView::CustomLayoutGroup::AllHeight() const {
    if (!unFold || nodeList.empty() || !layout_) return rect.height;
    const auto n = nodeList.size();
    const auto perRow = static_cast<std::size_t>(layout_->xCount);
    // Rounds up to whole rows: 7 nodes at 3 per row make (7 + 2) / 3 = 3 rows.
    const auto rows = (n + perRow - 1) / perRow;
    return rect.height + layout_->nodeHeight * static_cast<float>(rows);
}

CompositeScrollView::CompositeScrollView() : layout_(std::make_shared<Layout>()) {}

// A copy is a view of its own: it measures and fills itself when started.
CompositeScrollView::CompositeScrollView(const CompositeScrollView& other)
    : UIComponent(other), options(other.options), layout_(std::make_shared<Layout>()) {}

void CompositeScrollView::OnStart() {
    customCanvasList_.clear();
    groupTemplateStack_.clear();
    nodeTemplateStack_.clear();
    auto own = transform();
    if (!own) throw platform::NullReferenceException("CompositeScrollView: no scene object");

    viewport_ = Part(*own, "Viewport");
    const engine::Vector2 viewportSize = SizeOf(viewport_->gameObject());
    content_ = Part(*own, "Viewport/Content");
    groupTemplate_ = Part(*own, "Viewport/Content/GroupTemplate")->gameObject();
    nodeTemplate_ = Part(*own, "Viewport/Content/NodeTemplate")->gameObject();
    // The templates leave the content so that they do not show among the rows; from here on the
    // view holds them, and OnDestroy has to destroy them.
    groupTemplate_->transform()->SetParent(nullptr);
    nodeTemplate_->transform()->SetParent(nullptr);

    if (auto scroll = gameObject()->GetComponent<engine::ScrollRect>()) {
        std::weak_ptr<CompositeScrollView> self = std::static_pointer_cast<CompositeScrollView>(shared_from_this());
        scroll->onValueChanged.AddListener(
            [self](engine::Vector2) {
                if (auto v = self.lock()) v->VisibilityPass();
            },
            GetLifeToken());
    } else {
        engine::Debug::LogWarning("CompositeScrollView on " + gameObject()->GetName() + " has no ScrollRect");
    }

    const engine::Vector2 nodeSize = SizeOf(nodeTemplate_);
    layout_->viewportWidth = viewportSize.x;
    layout_->nodeWidth = nodeSize.x;
    layout_->nodeHeight = nodeSize.y;
    layout_->xCount = NodesPerRow(viewportSize.x, nodeSize.x);
    // Copied here, so a later change of this option has no effect until OnStart runs again,
    // whereas nodesOnlyWithHeaderInView is read on every pass.
    layout_->emptyGroupTakesNodeRow = options.emptyGroupTakesNodeRow;
    groupHeight_ = SizeOf(groupTemplate_).y;
    viewportRect_ = engine::Rect(0.0f, 0.0f, viewportSize.x, viewportSize.y);
}

void CompositeScrollView::OnShow(const core::BoxedValue&) { ReLayout(); }

std::shared_ptr<CompositeScrollView::CustomLayoutGroup> CompositeScrollView::AddGroupCanvas(const core::BoxedValue& data) {
    auto g = std::make_shared<CustomLayoutGroup>(layout_);
    // The size is the one OnStart measured; the position stays at 0, 0 until the next ReLayout.
    g->rect = engine::Rect(0.0f, 0.0f, layout_->viewportWidth, groupHeight_);
    g->objData.CopyFrom(data);
    customCanvasList_.push_back(g);
    return g;
}

std::shared_ptr<CompositeScrollView::CustomLayoutNode> CompositeScrollView::AddNodeCanvas(
    const core::BoxedValue& data, const std::shared_ptr<CustomLayoutGroup>& group) {
    if (!group) throw platform::NullReferenceException("AddNodeCanvas: no group");
    auto n = std::make_shared<CustomLayoutNode>();
    n->rect = engine::Rect(0.0f, 0.0f, layout_->nodeWidth, layout_->nodeHeight);
    n->objData.CopyFrom(data);
    group->nodeList.push_back(n);
    return n;
}

void CompositeScrollView::RequireStarted() const {
    if (!engine::Alive(content_)) throw platform::InvalidOperationException("CompositeScrollView is not started");
}

void CompositeScrollView::Park(CustomLayoutCanvas& rec, std::vector<std::shared_ptr<engine::GameObject>>& stack) {
    // An object that was destroyed elsewhere is not stacked, but the record is still cleared so
    // that Apply can give it a new one.
    if (engine::Alive(rec.node)) {
        rec.node->SetActive(false);
        stack.push_back(rec.node);
    }
    rec.node.reset();
    rec.Visible = false;
}

void CompositeScrollView::ReLayout() {
    RequireStarted();
    for (const auto& g : customCanvasList_) {
        // Visible records are parked first because Apply positions an object only when it shows
        // it; one left visible would keep its old place. Nodes of folded groups are included,
        // since VisibilityPass skips them.
        if (g->Visible) Park(*g, groupTemplateStack_);
        for (const auto& n : g->nodeList) {
            if (n->Visible) Park(*n, nodeTemplateStack_);
        }
    }
    RunLayout();
    VisibilityPass();
}

void CompositeScrollView::Clear() {
    for (const auto& g : customCanvasList_) {
        Park(*g, groupTemplateStack_);
        for (const auto& n : g->nodeList) Park(*n, nodeTemplateStack_);
    }
    customCanvasList_.clear();
    ++passCount_;  // a pass under way walks records that are gone
}

// Places records from the top down. With a header 50 high, nodes 100 high, 3 columns and 4 nodes,
// the header lies at 0, the first three nodes at -50 and the fourth at -150; y ends at -250, so
// the content becomes 250 high.
void CompositeScrollView::RunLayout() {
    const Layout& l = *layout_;
    float y = 0.0f;
    for (const auto& g : customCanvasList_) {
        g->rect.x = 0.0f;
        g->rect.y = y;
        y -= g->Height();
        if (!g->unFold) continue;
        // A group without nodes takes the height of one node row or none, as the option says.
        if (g->nodeList.empty() && !l.emptyGroupTakesNodeRow) continue;
        for (std::size_t i = 0; i < g->nodeList.size(); ++i) {
            const auto col = static_cast<std::int32_t>(i % static_cast<std::size_t>(l.xCount));
            if (i != 0 && col == 0) y -= l.nodeHeight;
            auto& n = *g->nodeList[i];
            n.rect.x = l.nodeWidth * static_cast<float>(col);
            n.rect.y = y;
        }
        y -= l.nodeHeight;
    }
    if (auto r = content_->gameObject()->GetComponent<engine::RectTransform>()) {
        r->SetSizeDelta(engine::Vector2(r->sizeDelta().x, -y));
    }
}

bool CompositeScrollView::IsOverlaps(const engine::Rect& a, const engine::Rect& b) {
    // Flips the record's downward y to match the viewport's scroll offset. With the content at 200
    // and a viewport 400 high, the view spans 200 to 600; a node at -150 that is 100 high spans
    // 150 to 250 and overlaps.
    return a.Overlaps(engine::Rect(b.x, -b.y, b.width, b.height));
}

// Returns true only when the record has just become visible, which tells VisibilityPass to fill
// the object with data; a reused object may still carry the contents of its former record.
bool CompositeScrollView::Apply(CustomLayoutCanvas& rec, std::vector<std::shared_ptr<engine::GameObject>>& stack,
                                const std::shared_ptr<engine::GameObject>& tmpl) {
    const bool overlaps = IsOverlaps(viewportRect_, rec.rect);
    if (overlaps && !rec.Visible) {
        std::shared_ptr<engine::GameObject> go;
        while (!stack.empty() && !go) {
            go = stack.back();
            stack.pop_back();
            if (!engine::Alive(go)) go.reset();  // destroyed while parked
        }
        if (!go) go = engine::GameObject::Instantiate(tmpl, content_);
        go->SetActive(true);
        go->transform()->SetLocalPosition(engine::Vector3(rec.rect.x, rec.rect.y, 0.0f));
        rec.node = go;
        rec.Visible = true;
        return true;
    }
    if (!overlaps && rec.Visible) Park(rec, stack);
    return false;
}

void CompositeScrollView::VisibilityPass() {
    if (!engine::Alive(content_)) return;
    viewportRect_.y = content_->localPosition().y;
    // A display operation may fold a group and lay the view out again (a header's own button is
    // wired there): walk a copy, and stop once a nested pass has run.
    const auto groups = customCanvasList_;
    // A nested pass or a Clear changes the count, which is how the outer pass learns that it must
    // stop.
    const std::uint64_t pass = ++passCount_;
    for (const auto& g : groups) {
        if (Apply(*g, groupTemplateStack_, groupTemplate_)) {
            // Held locally because ShowGroup may lead to a ReLayout that parks the header and
            // resets g->node.
            auto go = g->node;
            ShowGroup(*go, g->objData);
            if (pass != passCount_) return;
        }
        if (!g->unFold) continue;
        if (options.nodesOnlyWithHeaderInView && !g->Visible) continue;
        const auto nodes = g->nodeList;
        for (const auto& n : nodes) {
            if (Apply(*n, nodeTemplateStack_, nodeTemplate_)) {
                auto go = n->node;
                ShowNode(*go, n->objData);
                if (pass != passCount_) return;
            }
        }
    }
}

std::shared_ptr<CompositeScrollView::CustomLayoutGroup> CompositeScrollView::FindGroup(const core::BoxedValue& data) const {
    for (const auto& g : customCanvasList_) {
        // The type has to match first, so a number and a string with the same text stay distinct.
        // Objects and strings then compare by ObjectVal, other values by their text, and the first
        // match wins.
        if (g->objData.Type != data.Type) continue;
        if (data.IsObject() || data.IsString()) {
            if (g->objData.ObjectVal == data.ObjectVal) return g;
        } else if (g->objData.ToString() == data.ToString()) {
            return g;
        }
    }
    return nullptr;
}

void CompositeScrollView::BindFoldButton(const std::shared_ptr<engine::Button>& button,
                                         const std::shared_ptr<CustomLayoutGroup>& group) {
    if (!engine::Alive(button)) return;
    // Header objects are reused, so a listener left from an earlier group would fold that group as
    // well.
    button->onClick.RemoveAllListeners();
    std::weak_ptr<CompositeScrollView> weak = std::static_pointer_cast<CompositeScrollView>(shared_from_this());
    // Held weakly so that the button does not keep a cleared group alive; once the record is gone,
    // a click does nothing.
    std::weak_ptr<CustomLayoutGroup> weakGroup = group;
    button->onClick.AddListener(
        [weak, weakGroup] {
            auto view = weak.lock();
            auto g = weakGroup.lock();
            if (!view || !engine::Alive(view) || !g) return;
            g->unFold = !g->unFold;
            view->ReLayout();
        },
        GetLifeToken());
}

void CompositeScrollView::OnDestroy() {
    customCanvasList_.clear();
    // The detached templates would otherwise outlive the view at the top level of its scene.
    engine::EngineObject::Destroy(groupTemplate_);
    engine::EngineObject::Destroy(nodeTemplate_);
}

}  // namespace app
