/*
 * Finds the graphics under a screen point by walking canvas trees in draw order and testing each
 * element's screen rectangle. Walk does the search for both RaycastAll, which covers the loaded
 * scenes and sorts the hits, and TopmostAbove, which visits just the trees drawn over one object.
 * Both rank hits by sorting order and then by a running draw number, so one counter has to be
 * shared by all the walks of a query. ScreenRect and ScreenToWorld convert between screen pixels
 * and the root canvas's space, whose origin is the middle of the screen.
 */
#include "platform/engine/input/UIHitTest.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RaycastFilter.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

namespace {

// Climbs to the top without stopping at the first canvas, so the outermost one wins; the object's
// own canvas counts too. Null when there is none.
std::shared_ptr<Canvas> RootCanvasOf(const GameObject& go) {
    std::shared_ptr<Canvas> found;
    for (auto t = go.transform(); t; t = t->parent()) {
        auto obj = t->gameObject();
        if (!obj) break;
        if (auto c = obj->GetComponent<Canvas>()) found = c;
    }
    return found;
}

// One graphic under the point. All graphics of one object share the same drawn number.
struct Hit {
    std::shared_ptr<Graphic> graphic;
    std::int32_t order;
    std::size_t drawn;
};

// The object's enabled raycast filters all let its graphics catch a touch at the point.
bool FiltersPass(const GameObject& go, const Vector2& p) {
    // An object without filters passes, and a disabled filter has no say.
    for (const auto& f : go.GetComponents<RaycastFilter>()) {
        if (f->enabled() && !f->IsRaycastLocationValid(p)) return false;
    }
    return true;
}

// Visits a tree depth first, parent before children. groupsPass goes by value, so a group that
// lets touches through affects its own subtree and not its siblings, and nothing further down can
// set it back to true. The counter goes by reference and keeps rising from one walk to the next.
void Walk(const std::shared_ptr<GameObject>& go, const Canvas& canvas, const Vector2& p, bool groupsPass,
          std::size_t& counter, std::vector<Hit>& out) {
    if (!go || !go->activeInHierarchy()) return;
    if (auto group = go->GetComponent<CanvasGroup>(); group && group->isActiveAndEnabled() && !group->blocksRaycasts()) {
        groupsPass = false;
    }
    // A nested canvas with its own order draws by it.
    std::int32_t order = canvas.sortingOrder();
    if (auto own = go->GetComponent<Canvas>()) {
        if (!own->enabled()) return;  // a disabled canvas draws nothing below it
        order = own->sortingOrder();
    }
    // Numbered whether or not it is hit, so a larger number means drawn later: a parent gets 0,
    // its first child 1, that child's child 2 and the second child 3.
    const std::size_t drawn = counter++;
    if (groupsPass) {
        for (const auto& g : go->GetComponents<Graphic>()) {
            if (!g->isActiveAndEnabled() || !g->raycastTarget()) continue;
            auto rt = go->GetComponent<RectTransform>();
            if (!rt) continue;
            auto r = UIHitTest::ScreenRect(*rt);
            // An element of no area (unsized, or scaled to nothing) covers no point.
            if (r && r->width > 0.0f && r->height > 0.0f && p.x >= r->xMin() && p.x <= r->xMax() && p.y >= r->yMin() &&
                p.y <= r->yMax() && FiltersPass(*go, p)) {
                out.push_back({g, order, drawn});
            }
        }
    }
    auto t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        auto child = t->GetChild(i);
        if (child) Walk(child->gameObject(), canvas, p, groupsPass, counter, out);
    }
}

}  // namespace

// Carries the corners through world space into the root canvas's space, takes their bounding box
// and moves the origin to the bottom left. On an 800 by 600 screen, a box from (-50, -20) to (50,
// 20) becomes x 350, y 280, width 100, height 40.
std::optional<Rect> UIHitTest::ScreenRect(const RectTransform& rect) {
    auto go = rect.gameObject();
    if (!go) return std::nullopt;
    auto canvas = RootCanvasOf(*go);
    if (!canvas || canvas->renderMode() == Canvas::RenderMode::WorldSpace) return std::nullopt;
    auto canvasTransform = canvas->transform();
    auto own = go->transform();
    if (!canvasTransform || !own) return std::nullopt;
    const Rect local = rect.rect();
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of i picks the x side and bit 1 the y side. All four corners are needed, since
        // under rotation any of them can be the extreme one.
        const Vector3 corner(i & 1 ? local.xMax() : local.xMin(), i & 2 ? local.yMax() : local.yMin(), 0.0f);
        const Vector3 c = canvasTransform->InverseTransformPoint(own->TransformPoint(corner));
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    // If every corner is NaN, the comparisons above leave the starting infinities in place, and
    // this catches them as well.
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY)) return std::nullopt;
    const float cx = static_cast<float>(Screen::width()) * 0.5f;
    const float cy = static_cast<float>(Screen::height()) * 0.5f;
    return Rect(minX + cx, minY + cy, maxX - minX, maxY - minY);
}

std::optional<Vector3> UIHitTest::ScreenToWorld(const GameObject& under, const Vector2& screenPoint) {
    auto canvas = RootCanvasOf(under);
    if (!canvas || canvas->renderMode() == Canvas::RenderMode::WorldSpace) return std::nullopt;
    auto t = canvas->transform();
    if (!t) return std::nullopt;
    const float cx = static_cast<float>(Screen::width()) * 0.5f;
    const float cy = static_cast<float>(Screen::height()) * 0.5f;
    // The reverse of the shift in ScreenRect: on an 800 by 600 screen, the point (400, 300) lands
    // on the canvas origin.
    return t->TransformPoint(Vector3(screenPoint.x - cx, screenPoint.y - cy, 0.0f));
}

std::vector<std::shared_ptr<Graphic>> UIHitTest::RaycastAll(const Vector2& screenPoint) {
    std::vector<Hit> hits;
    std::size_t counter = 0;
    for (const auto& scene : SceneManager::Instance().GetLoadedScenes()) {
        if (!scene) continue;
        for (const auto& root : scene->GetRootGameObjects()) {
            if (!root || !root->activeInHierarchy()) continue;
            // Root canvases only: the first canvases down each branch.
            for (const auto& canvas : root->GetComponentsInChildren<Canvas>()) {
                auto go = canvas->gameObject();
                if (!go || !canvas->isActiveAndEnabled() || canvas->renderMode() == Canvas::RenderMode::WorldSpace) continue;
                // Nested canvases are reached by the walk from their root; starting at them too
                // would list their graphics twice.
                if (RootCanvasOf(*go) != canvas) continue;
                Walk(go, *canvas, screenPoint, true, counter, hits);
            }
        }
    }
    // Order outranks draw number: order 1, drawn 3 comes before order 0, drawn 40. The stable sort
    // keeps graphics of one object, which tie on both, in the order they were found.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.order != b.order) return a.order > b.order;
        return a.drawn > b.drawn;
    });
    std::vector<std::shared_ptr<Graphic>> out;
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(std::move(h.graphic));
    return out;
}

std::shared_ptr<Graphic> UIHitTest::Topmost(const Vector2& screenPoint) {
    auto all = RaycastAll(screenPoint);
    return all.empty() ? nullptr : all.front();
}

// Gathers hits in two steps, first from the later siblings along the path up to the root canvas,
// then from the other top-level canvases, and picks the best of them. The object itself, its
// children and its ancestors are not candidates.
std::shared_ptr<Graphic> UIHitTest::TopmostAbove(const GameObject& under, const Vector2& screenPoint) {
    auto canvas = RootCanvasOf(under);
    if (!canvas || !canvas->isActiveAndEnabled() || canvas->renderMode() == Canvas::RenderMode::WorldSpace) return nullptr;
    auto canvasGo = canvas->gameObject();
    if (!canvasGo) return nullptr;
    std::vector<Hit> hits;
    std::size_t counter = 0;
    // The later siblings, from the innermost level out: the order a whole walk draws them in.
    for (auto t = under.transform(); t && t->gameObject() != canvasGo; t = t->parent()) {
        auto parent = t->parent();
        if (!parent) break;
        // Touches pass through the later trees as a whole walk would let them: not through a group
        // above that stops them.
        bool groupsPass = true;
        // Walk learns of groups only from where it starts, so those from the parent up to and
        // including the root canvas are checked here. A group on t itself does not count, as it
        // does not contain the siblings.
        for (auto a = parent; a; a = a->parent()) {
            auto go = a->gameObject();
            if (!go) break;
            if (auto group = go->GetComponent<CanvasGroup>(); group && group->isActiveAndEnabled() && !group->blocksRaycasts()) {
                groupsPass = false;
            }
            if (go == canvasGo) break;
        }
        // Earlier siblings are drawn beneath t, so the search starts just after it.
        for (int i = t->GetSiblingIndex() + 1; i < parent->childCount(); ++i) {
            auto sibling = parent->GetChild(i);
            if (sibling) Walk(sibling->gameObject(), *canvas, screenPoint, groupsPass, counter, hits);
        }
    }
    // Canvases on the scenes' top objects drawn after this one: sorted higher, or as high and later.
    auto top = canvasGo->transform();
    while (top && top->parent()) top = top->parent();
    const auto ownTop = top ? top->gameObject() : nullptr;
    // Turns true once the loop has passed this canvas's own top object. With equal sorting orders,
    // a canvas listed before that point is skipped and one listed after it is walked; a higher
    // order is walked in either place.
    bool past = false;
    for (const auto& scene : SceneManager::Instance().GetLoadedScenes()) {
        if (!scene) continue;
        for (const auto& root : scene->GetRootGameObjects()) {
            if (!root) continue;
            // Its own tree was covered by the climb above, so it only marks the position.
            if (root == ownTop) {
                past = true;
                continue;
            }
            if (!root->activeInHierarchy()) continue;
            auto other = root->GetComponent<Canvas>();
            if (!other || !other->isActiveAndEnabled() || other->renderMode() == Canvas::RenderMode::WorldSpace) continue;
            if (other->sortingOrder() < canvas->sortingOrder() || (other->sortingOrder() == canvas->sortingOrder() && !past)) continue;
            Walk(root, *other, screenPoint, true, counter, hits);
        }
    }
    if (hits.empty()) return nullptr;
    // The top: a higher order first, then the one drawn later.
    const auto first = std::min_element(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.order != b.order) return a.order > b.order;
        return a.drawn > b.drawn;
    });
    return first->graphic;
}

}  // namespace engine
