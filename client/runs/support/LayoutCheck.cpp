#include "client/runs/support/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/UIHitTest.h"
#include "platform/engine/input/Joystick.h"
#include "platform/engine/input/UIInput.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/RaycastFilter.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/SoftMask.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextLayout.h"
#include "platform/engine/tween/TweenEngine.h"

namespace client {
namespace {

constexpr float kTol = LayoutCheck::kTolerance;
// The texts a width language keeps as measured: a figure, not a record of each.
constexpr std::size_t kMeasuredCap = 1u << 16;

struct Node {
    const engine::GameObject* go = nullptr;
    std::vector<std::string> path;  // names below the screen's root
    std::size_t end = 0;            // one past the last of its descendants
    std::optional<engine::Rect> rect;
    std::optional<engine::Rect> clip;  // what the viewports and masks above it leave
    std::optional<engine::Rect> maskClip;  // what the masks between it and its scroll area leave
    engine::Rect shown;                // its rectangle within the clip
    bool drawn = false;                // a graphic that draws something, clipped or not
    bool visible = false;              // a graphic a player sees
    bool text = false;                 // a visible, non-empty text
    std::string words;                 // what that text reads
    bool tooWide = false;              // that text, on one line, is wider than its box
    const engine::Text* oneLine = nullptr;  // that text, when it keeps to one line in a fixed box
    float boxWidth = 0.0f;             // its box's width, in the text's own units
    const engine::Text* lined = nullptr;  // that text, when its box does not grow downward with it
    float wrapWidth = 0.0f;            // the width its lines break at (0: only at line breaks)
    float boxHeight = 0.0f;            // its box's height, in the text's own units
    bool tooTall = false;              // its lines, more than one, are taller than its box
    bool backdrop = false;             // catches touches over the whole screen
    bool takesTouches = false;         // a graphic of it catches touches
    std::shared_ptr<engine::Button> button;  // an active interactable button
    long nearestButton = -1;           // the nearest node above it holding a button
    long scroller = -1;                // the nearest scroll area whose viewport clips it
    std::string name;
};

bool Empty(const engine::Rect& r) { return !(r.xMax() - r.xMin() > 0.0f) || !(r.yMax() - r.yMin() > 0.0f); }

engine::Rect Intersect(const engine::Rect& a, const engine::Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), x1 = std::min(a.xMax(), b.xMax());
    const float y0 = std::max(a.yMin(), b.yMin()), y1 = std::min(a.yMax(), b.yMax());
    return engine::Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

bool SameRect(const engine::Rect& a, const engine::Rect& b) {
    return std::abs(a.x - b.x) <= kTol && std::abs(a.y - b.y) <= kTol && std::abs(a.width - b.width) <= kTol &&
           std::abs(a.height - b.height) <= kTol;
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.xMin() >= outer.xMin() - kTol && inner.xMax() <= outer.xMax() + kTol && inner.yMin() >= outer.yMin() - kTol &&
           inner.yMax() <= outer.yMax() + kTol;
}

engine::Rect ScreenArea() {
    return engine::Rect(0.0f, 0.0f, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
}

bool CoversScreen(const engine::Rect& r) {
    const engine::Rect s = ScreenArea();
    return r.xMin() <= s.xMin() + kTol && r.yMin() <= s.yMin() + kTol && r.xMax() >= s.xMax() - kTol && r.yMax() >= s.yMax() - kTol;
}

std::string Trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// A text that keeps to one line (it does not wrap) and whose box does not grow with it: the width
// of its box in its own units (so that a scale counts for both), or none.
std::optional<float> OneLineBox(const engine::Text& text, const engine::GameObject& go) {
    if (text.horizontalOverflow() == engine::Text::HorizontalWrapMode::Wrap) return std::nullopt;
    for (const auto& fitter : go.GetComponents<engine::ContentSizeFitter>()) {
        if (fitter->enabled() && fitter->horizontalFit != engine::ContentSizeFitter::FitMode::Unconstrained) return std::nullopt;
    }
    auto rt = go.GetComponent<engine::RectTransform>();
    if (!rt) return std::nullopt;
    return rt->rect().width;
}

// Measured by the glyph rule a text's preferred width follows.
float WidthOf(const engine::Text& text, const std::string& words) {
    const std::string shown = text.supportRichText() ? engine::Text::StripRichText(words) : words;
    return engine::TextLayout::Layout(shown, static_cast<float>(text.fontSize()), 0.0f).width;
}

// A text whose box does not grow downward with it (a content size fitter down): the width its
// lines break at (its box's when it wraps, else none) and its box's height, in its own units.
std::optional<std::pair<float, float>> LinedBox(const engine::Text& text, const engine::GameObject& go) {
    for (const auto& fitter : go.GetComponents<engine::ContentSizeFitter>()) {
        if (fitter->enabled() && fitter->verticalFit != engine::ContentSizeFitter::FitMode::Unconstrained) return std::nullopt;
    }
    auto rt = go.GetComponent<engine::RectTransform>();
    if (!rt) return std::nullopt;
    const engine::Rect r = rt->rect();
    return std::make_pair(text.horizontalOverflow() == engine::Text::HorizontalWrapMode::Wrap ? r.width : 0.0f, r.height);
}

// Whether `words`, laid out in lines as the text lays them out, take more than one line and more
// height than its box. A single line taller than its box is the font's matter, not the layout's.
bool Taller(const engine::Text& text, const std::string& words, float wrapWidth, float boxHeight) {
    if (!(wrapWidth > 0.0f) && words.find('\n') == std::string::npos) return false;
    const std::string shown = text.supportRichText() ? engine::Text::StripRichText(words) : words;
    const auto lines = engine::TextLayout::Layout(shown, static_cast<float>(text.fontSize()), wrapWidth);
    return lines.lineCount > 1 && lines.height > boxHeight + kTol;
}

// An element turned without end (a ring or a light spun forever) is round by design: what it
// shows at any angle lies in the circle its rectangle unturned encloses, while the box around its
// turned rectangle grows and shrinks with the clock. Its place is judged unturned, as are the
// elements it carries: `spins` are it and its spinning ancestors, nearest first. Elements that
// nothing spins keep the hit test's own rectangle.
std::optional<engine::Rect> RestingRect(const engine::RectTransform& rt, const std::vector<const engine::Transform*>& spins) {
    if (spins.empty()) return engine::UIHitTest::ScreenRect(rt);
    auto go = rt.gameObject();
    auto own = go ? go->transform() : nullptr;
    if (!own) return std::nullopt;
    std::shared_ptr<engine::Canvas> canvas;
    for (auto t = own; t; t = t->parent()) {
        auto obj = t->gameObject();
        if (!obj) break;
        if (auto c = obj->GetComponent<engine::Canvas>()) canvas = c;
    }
    if (!canvas || canvas->renderMode() == engine::Canvas::RenderMode::WorldSpace) return std::nullopt;
    auto canvasTransform = canvas->transform();
    if (!canvasTransform) return std::nullopt;
    const engine::Rect local = rt.rect();
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        const engine::Vector3 corner(i & 1 ? local.xMax() : local.xMin(), i & 2 ? local.yMax() : local.yMin(), 0.0f);
        engine::Vector3 p = own->TransformPoint(corner);
        // Each spin's own turn about its z axis taken back, about its pivot.
        for (const engine::Transform* spin : spins) {
            const engine::Quaternion world = spin->rotation();
            const engine::Quaternion back =
                world * engine::Quaternion::Euler(0.0f, 0.0f, -spin->localEulerAngles().z) * engine::Quaternion::Inverse(world);
            const engine::Vector3 pivot = spin->position();
            p = pivot + back * (p - pivot);
        }
        const engine::Vector3 c = canvasTransform->InverseTransformPoint(p);
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY)) return std::nullopt;
    const float cx = static_cast<float>(engine::Screen::width()) * 0.5f;
    const float cy = static_cast<float>(engine::Screen::height()) * 0.5f;
    return engine::Rect(minX + cx, minY + cy, maxX - minX, maxY - minY);
}

class Walker {
public:
    std::vector<Node> nodes;
    std::unordered_map<const engine::GameObject*, std::size_t> index;

    Walker() {
        for (const void* target : engine::TweenEngine::Instance().TurningForever()) spun_.insert(target);
    }

    void Walk(const engine::GameObject& go, std::vector<std::string> path, std::optional<engine::Rect> clip, float alpha,
              bool touches, long button, long scroller, std::optional<engine::Rect> maskClip) {
        if (!go.activeInHierarchy()) return;
        if (auto canvas = go.GetComponent<engine::Canvas>(); canvas && !canvas->enabled()) return;
        for (const auto& group : go.GetComponents<engine::CanvasGroup>()) {
            if (!group->enabled()) continue;
            alpha *= group->alpha();
            if (!group->blocksRaycasts()) touches = false;
        }
        const std::size_t at = nodes.size();
        index[&go] = at;
        nodes.emplace_back();
        {
            Node& n = nodes.back();
            n.go = &go;
            n.path = path;
            n.clip = clip;
            n.nearestButton = button;
            n.scroller = scroller;
            n.maskClip = maskClip;
            const auto& own = go.transform();
            const bool spins = own && spun_.count(static_cast<const engine::EngineObject*>(own.get())) > 0;
            if (spins) spins_.insert(spins_.begin(), own.get());
            if (auto rt = go.GetComponent<engine::RectTransform>()) n.rect = RestingRect(*rt, spins_);
            if (n.rect) {
                n.shown = clip ? Intersect(*n.rect, *clip) : *n.rect;
                // The screen's edge clips too: a panel parked wholly beside the screen shows nothing.
                const bool shownSome = !Empty(Intersect(n.shown, ScreenArea()));
                for (const auto& g : go.GetComponents<engine::Graphic>()) {
                    if (!g->isActiveAndEnabled()) continue;
                    if (touches && g->raycastTarget() && CoversScreen(*n.rect)) n.backdrop = true;
                    if (touches && g->raycastTarget()) n.takesTouches = true;
                    if (!(g->color().a * alpha > 0.0f) || Empty(*n.rect)) continue;
                    auto t = std::dynamic_pointer_cast<engine::Text>(g);
                    if (t && Trimmed(t->text()).empty()) continue;
                    n.drawn = true;
                    if (!shownSome) continue;
                    if (t) {
                        n.text = true;
                        // Copies of one line on one spot that each show a part of it in colour
                        // (a line revealed letter by letter) read alike once their tags are gone.
                        n.words = t->supportRichText() ? engine::Text::StripRichText(t->text()) : t->text();
                        if (const auto box = OneLineBox(*t, go)) {
                            n.oneLine = t.get();
                            n.boxWidth = *box;
                            n.tooWide = n.tooWide || t->preferredWidth() > *box + kTol;
                        }
                        if (const auto box = LinedBox(*t, go)) {
                            n.lined = t.get();
                            n.wrapWidth = box->first;
                            n.boxHeight = box->second;
                            n.tooTall = n.tooTall || Taller(*t, t->text(), box->first, box->second);
                        }
                    }
                    n.visible = true;
                }
            }
            if (auto b = go.GetComponent<engine::Button>(); b && b->IsInteractable()) n.button = b;
        }
        const bool holdsButton = go.GetComponent<engine::Button>() != nullptr;
        // The viewports of scroll areas and masks clip what lies below them.
        if (auto scroll = go.GetComponent<engine::ScrollRect>(); scroll && scroll->enabled()) {
            auto vp = scroll->viewport();
            viewports_[vp ? vp.get() : go.transform().get()] = static_cast<long>(at);
        }
        std::optional<engine::Rect> below = clip;
        const auto& t = go.transform();
        const auto viewport = t ? viewports_.find(t.get()) : viewports_.end();
        if (viewport != viewports_.end()) {
            scroller = viewport->second;
            maskClip.reset();
        }
        const bool masks = go.GetComponent<engine::SoftMask>() != nullptr;
        const bool clips = viewport != viewports_.end() || masks;
        if (clips && nodes[at].rect) below = clip ? Intersect(*clip, *nodes[at].rect) : *nodes[at].rect;
        if (masks && nodes[at].rect && scroller >= 0) maskClip = maskClip ? Intersect(*maskClip, *nodes[at].rect) : *nodes[at].rect;
        if (t) {
            for (int i = 0; i < t->childCount(); ++i) {
                auto child = t->GetChild(i);
                auto obj = child ? child->gameObject() : nullptr;
                if (!obj) continue;
                auto childPath = path;
                childPath.push_back(obj->GetName());
                Walk(*obj, std::move(childPath), below, alpha, touches, holdsButton ? static_cast<long>(at) : button, scroller,
                     maskClip);
            }
        }
        nodes[at].end = nodes.size();
        if (!spins_.empty() && spins_.front() == go.transform().get()) spins_.erase(spins_.begin());
    }

    // Each node's shortest unique end of its path.
    void Name(const std::string& rootName) {
        std::unordered_map<std::string, std::size_t> counts;
        for (const auto& n : nodes) {
            std::string suffix;
            for (auto it = n.path.rbegin(); it != n.path.rend(); ++it) {
                suffix = suffix.empty() ? *it : *it + "/" + suffix;
                ++counts[suffix];
            }
        }
        for (auto& n : nodes) {
            if (n.path.empty()) {
                n.name = rootName;
                continue;
            }
            std::string suffix;
            for (auto it = n.path.rbegin(); it != n.path.rend(); ++it) {
                suffix = suffix.empty() ? *it : *it + "/" + suffix;
                if (counts[suffix] == 1) break;
            }
            n.name = suffix;
        }
    }

private:
    std::unordered_map<const engine::Transform*, long> viewports_;  // each viewport's scroll area
    std::unordered_set<const void*> spun_;                 // what the running spins turn
    std::vector<const engine::Transform*> spins_;           // the spinning ancestors of the walk, nearest first
};

bool Below(const engine::GameObject* go, const engine::GameObject& above) {
    for (auto t = go ? go->transform() : nullptr; t; t = t->parent()) {
        if (t->gameObject().get() == &above) return true;
    }
    return false;
}

// An element of another screen: its name and its screen's, the screen being its ancestor beside the
// checked one or else its highest ancestor right below a canvas ("(Clone)" left off).
std::string Foreign(const engine::GameObject& go, const engine::GameObject& checked) {
    const auto home = checked.transform() ? checked.transform()->parent() : nullptr;
    std::string screen;
    for (auto t = go.transform(); t; t = t->parent()) {
        auto parent = t->parent();
        auto parentObj = parent ? parent->gameObject() : nullptr;
        if (!parentObj || !t->gameObject()) continue;
        if (home && parent == home) {
            screen = t->gameObject()->GetName();
            break;
        }
        if (parentObj->GetComponent<engine::Canvas>()) screen = t->gameObject()->GetName();
    }
    constexpr std::string_view kClone = "(Clone)";
    if (screen.size() > kClone.size() && screen.compare(screen.size() - kClone.size(), kClone.size(), kClone) == 0) {
        screen.resize(screen.size() - kClone.size());
    }
    return screen.empty() || screen == go.GetName() ? go.GetName() : go.GetName() + " of " + screen;
}

}  // namespace

const engine::GameObject& LayoutCheck::ScreenOf(const engine::GameObject& go, const engine::GameObject& checked) {
    const auto home = checked.transform() ? checked.transform()->parent() : nullptr;
    const engine::GameObject* top = &go;
    for (auto t = go.transform(); t; t = t->parent()) {
        auto obj = t->gameObject();
        if (!obj) break;
        top = obj.get();
        if (home && t->parent() == home) break;
    }
    return *top;
}

bool LayoutCheck::OffersWayOut(const engine::GameObject& cover, const engine::GameObject& owner) {
    // Its own control (a close, a confirm, a full-screen button that goes on) that nothing of
    // another screen lies over; what the screen does with its own layers is its layout's own breach.
    for (const auto& s : owner.GetComponentsInChildren<engine::Selectable>()) {
        if (!s->isActiveAndEnabled() || dynamic_cast<const engine::ScrollRect*>(s.get()) || !engine::UIInput::TakesTouches(*s)) continue;
        auto go = s->gameObject();
        auto rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
        auto r = rt ? engine::UIHitTest::ScreenRect(*rt) : std::nullopt;
        if (!r || Empty(*r)) continue;
        const engine::Vector2 centre((r->xMin() + r->xMax()) * 0.5f, (r->yMin() + r->yMax()) * 0.5f);
        auto top = engine::UIHitTest::Topmost(centre);
        auto topGo = top ? top->gameObject() : nullptr;
        if (topGo && Below(topGo.get(), owner)) return true;
    }
    // What lies beneath where the cover lets a touch through on purpose (the control a guide
    // points at, the stick its hint circles).
    for (const auto& f : cover.GetComponents<engine::RaycastFilter>()) {
        const auto r = f->enabled() ? f->Opening() : std::nullopt;
        if (!r || Empty(*r)) continue;
        const engine::Vector2 centre((r->xMin() + r->xMax()) * 0.5f, (r->yMin() + r->yMax()) * 0.5f);
        if (f->IsRaycastLocationValid(centre)) continue;
        const auto landing = engine::UIInput::At(centre);
        if (landing.target && engine::UIInput::TakesTouches(*landing.target)) return true;
        for (auto t = landing.topmost ? landing.topmost->transform() : nullptr; t; t = t->parent()) {
            if (auto obj = t->gameObject(); obj && obj->GetComponent<engine::Joystick>()) return true;
        }
        // A stick takes the fingers that go down on its area through its own gesture, whether or not
        // a graphic of its own lies there to be hit.
        if (StickAt(centre)) return true;
    }
    return false;
}

bool LayoutCheck::StickAt(const engine::Vector2& point) {
    for (const auto& scene : engine::SceneManager::Instance().GetLoadedScenes()) {
        for (const auto& root : scene->GetRootGameObjects()) {
            for (const auto& stick : root->GetComponentsInChildren<engine::Joystick>()) {
                if (!stick->isActiveAndEnabled()) continue;
                auto rt = stick->gameObject() ? stick->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
                auto r = rt ? engine::UIHitTest::ScreenRect(*rt) : std::nullopt;
                if (r && point.x >= r->xMin() && point.x <= r->xMax() && point.y >= r->yMin() && point.y <= r->yMax()) return true;
            }
        }
    }
    return false;
}

std::vector<std::string> LayoutCheck::Breaches(const engine::GameObject& screen, std::string_view name) {
    Walker w;
    w.Walk(screen, {}, std::nullopt, 1.0f, true, -1, -1, std::nullopt);
    w.Name("root");
    const auto& nodes = w.nodes;
    const std::string prefix = std::string(name) + " ";
    const engine::Rect area = ScreenArea();

    std::vector<std::size_t> backdrops;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].backdrop) backdrops.push_back(i);
    }
    // Drawn over by a backdrop that is not part of it.
    const auto covered = [&](std::size_t i) {
        return std::any_of(backdrops.begin(), backdrops.end(), [&](std::size_t b) { return b >= nodes[i].end; });
    };
    // How many backdrops are drawn over it: texts with the same count lie under the same ones.
    const auto covers = [&](std::size_t i) {
        return std::count_if(backdrops.begin(), backdrops.end(), [&](std::size_t b) { return b >= nodes[i].end; });
    };

    // Breaches keyed by the first element's drawing order, each line once.
    std::vector<std::pair<std::size_t, std::string>> found;
    const auto add = [&](std::size_t at, std::string line) { found.emplace_back(at, prefix + line); };

    // A player reads a text through a cover over it (a dimmed backdrop), but a pop-up's text over
    // the screen beneath lies there on purpose.
    std::vector<std::size_t> texts;
    std::vector<std::ptrdiff_t> layers;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!nodes[i].text) continue;
        texts.push_back(i);
        layers.push_back(covers(i));
    }
    for (std::size_t a = 0; a < texts.size(); ++a) {
        for (std::size_t b = a + 1; b < texts.size(); ++b) {
            if (layers[a] != layers[b]) continue;
            const Node& first = nodes[texts[a]];
            const Node& second = nodes[texts[b]];
            // The same words on the same spot (a chosen tab's caption over the plain one, a second
            // copy of a figure, the copies of a line revealed letter by letter) read as one text.
            if (first.words == second.words && SameRect(first.shown, second.shown)) continue;
            const engine::Rect both = Intersect(first.shown, second.shown);
            if (both.width > kTol && both.height > kTol) {
                add(texts[a], nodes[texts[a]].name + " overlaps " + nodes[texts[b]].name);
            }
        }
    }

    std::unordered_map<const engine::GameObject*, bool> wayOut;  // each cover met: whether it offers a way on
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        if (!n.button || !n.rect || Empty(Intersect(n.shown, area)) || covered(i)) continue;
        const engine::Vector2 centre((n.rect->xMin() + n.rect->xMax()) * 0.5f, (n.rect->yMin() + n.rect->yMax()) * 0.5f);
        // Scrolled out of its viewport: the player scrolls to it first.
        if (n.clip && !(centre.x >= n.clip->xMin() && centre.x <= n.clip->xMax() && centre.y >= n.clip->yMin() &&
                        centre.y <= n.clip->yMax())) {
            continue;
        }
        const auto hits = engine::UIHitTest::RaycastAll(centre);
        const engine::GameObject* top = hits.empty() ? nullptr : hits.front()->gameObject().get();
        if (top && Below(top, *n.go)) continue;
        // Under another screen's backdrop (a pop-up or the guide above this screen).
        bool underBackdrop = false;
        for (const auto& hit : hits) {
            auto go = hit->gameObject();
            if (!go || Below(go.get(), *n.go)) break;
            auto rt = go->GetComponent<engine::RectTransform>();
            auto r = rt ? engine::UIHitTest::ScreenRect(*rt) : std::nullopt;
            // Only a cover the player can leave or act through: one that offers no control a tap
            // reaches locks the game, and the button under it is a breach.
            if (r && CoversScreen(*r)) {
                // The screen's own backdrop is its layout's concern (the rules above), not a cover.
                if (&ScreenOf(*go, screen) == &screen) {
                    underBackdrop = true;
                    break;
                }
                auto known = wayOut.find(go.get());
                if (known == wayOut.end()) known = wayOut.emplace(go.get(), OffersWayOut(*go, ScreenOf(*go, screen))).first;
                underBackdrop = known->second;
                break;
            }
        }
        if (underBackdrop) continue;
        std::string over = "nothing";
        if (top) {
            auto it = w.index.find(top);
            over = it != w.index.end() ? nodes[it->second].name : Foreign(*top, screen);
        }
        add(i, n.name + " is under " + over);
    }

    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        if (n.visible && !Inside(n.shown, area)) add(i, n.name + " is off the screen");
    }

    for (std::size_t t : texts) {
        if (nodes[t].tooWide) add(t, nodes[t].name + " is wider than its box");
        if (nodes[t].tooTall) add(t, nodes[t].name + " is taller than its box");
    }

    // A scroll area shows its content as far as it scrolls: along an axis it scrolls, to the ends
    // of its content or its viewport, whichever reach further; across one, to its viewport's.
    // What lies beyond, the player can never bring into view.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        if (!n.drawn || n.scroller < 0 || !n.rect) continue;
        const Node& list = nodes[static_cast<std::size_t>(n.scroller)];
        auto scroll = list.go->GetComponent<engine::ScrollRect>();
        if (!scroll) continue;
        auto vp = scroll->viewport();
        auto vpRect = vp ? vp->gameObject()->GetComponent<engine::RectTransform>() : list.go->GetComponent<engine::RectTransform>();
        auto view = vpRect ? engine::UIHitTest::ScreenRect(*vpRect) : std::nullopt;
        if (!view) continue;
        engine::Rect reach = *view;
        auto content = scroll->content();
        auto contentRect = content && content->gameObject() ? content->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
        if (auto c = contentRect ? engine::UIHitTest::ScreenRect(*contentRect) : std::nullopt) {
            const float x0 = scroll->horizontal() ? std::min(c->xMin(), view->xMin()) : view->xMin();
            const float x1 = scroll->horizontal() ? std::max(c->xMax(), view->xMax()) : view->xMax();
            const float y0 = scroll->vertical() ? std::min(c->yMin(), view->yMin()) : view->yMin();
            const float y1 = scroll->vertical() ? std::max(c->yMax(), view->yMax()) : view->yMax();
            reach = engine::Rect(x0, y0, x1 - x0, y1 - y0);
        }
        // A mask inside the content (an icon's round frame) clips what lies below it.
        const engine::Rect seen = n.maskClip ? Intersect(*n.rect, *n.maskClip) : *n.rect;
        if (!Empty(seen) && !Inside(seen, reach)) add(i, n.name + " runs out of " + list.name);
    }

    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        if (!n.text || n.nearestButton < 0) continue;
        const auto button = static_cast<std::size_t>(n.nearestButton);
        const Node& b = nodes[button];
        if (!b.rect || Inside(n.shown, *b.rect)) continue;
        // A part of the button that takes touches itself (a badge beside a map's point) may hold
        // its own text: a tap there presses the button all the same.
        bool held = false;
        for (std::size_t j = button + 1; j < i && !held; ++j) {
            const Node& part = nodes[j];
            held = part.end > i && part.takesTouches && part.rect && Inside(n.shown, *part.rect);
        }
        if (!held) add(i, n.name + " sticks out of " + b.name);
    }

    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        auto scroll = n.go->GetComponent<engine::ScrollRect>();
        if (!scroll || !scroll->enabled()) continue;
        auto content = scroll->content();
        // Only a list's rows or cells, which a layout group lines up: a map or a picture scrolls
        // from anywhere.
        auto contentObj = content ? content->gameObject() : nullptr;
        if (!contentObj || !contentObj->GetComponent<engine::LayoutGroup>()) continue;
        auto vp = scroll->viewport();
        auto vpRect = vp ? vp->gameObject()->GetComponent<engine::RectTransform>() : n.go->GetComponent<engine::RectTransform>();
        auto view = vpRect ? engine::UIHitTest::ScreenRect(*vpRect) : std::nullopt;
        if (!content || !view) continue;
        for (int c = 0; c < content->childCount(); ++c) {
            auto cell = content->GetChild(c);
            auto obj = cell ? cell->gameObject() : nullptr;
            if (!obj || !obj->activeInHierarchy()) continue;
            auto it = w.index.find(obj.get());
            if (it == w.index.end() || !nodes[it->second].rect || Empty(*nodes[it->second].rect)) continue;
            const engine::Rect& r = *nodes[it->second].rect;
            const bool starts = r.xMin() >= view->xMin() - kTol && r.xMin() <= view->xMax() + kTol &&
                                r.yMax() >= view->yMin() - kTol && r.yMax() <= view->yMax() + kTol;
            if (!starts) add(it->second, nodes[it->second].name + " starts outside " + n.name);
            break;
        }
    }

    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (auto& [at, line] : found) {
        if (seen.insert(line).second) out.push_back(std::move(line));
    }
    return out;
}

std::vector<std::string> LayoutCheck::WidthBreaches(const engine::GameObject& screen, std::vector<WidthLanguage>& languages) {
    Walker w;
    w.Walk(screen, {}, std::nullopt, 1.0f, true, -1, -1, std::nullopt);
    bool named = false;
    std::vector<std::string> out;
    const auto breach = [&](const WidthLanguage& language, std::size_t i, const char* what) {
        if (!named) {
            w.Name("root");
            named = true;
        }
        out.push_back(language.name + " " + w.nodes[i].name + what);
    };
    for (std::size_t i = 0; i < w.nodes.size(); ++i) {
        const Node& n = w.nodes[i];
        if (!n.text || (!n.oneLine && !n.lined)) continue;
        const engine::Text& text = n.oneLine ? *n.oneLine : *n.lined;
        for (auto& language : languages) {
            const std::string& words = language.reads ? language.reads(text.text()) : text.text();
            if (language.measured.size() < kMeasuredCap) language.measured.insert(words);
            if (n.oneLine && WidthOf(*n.oneLine, words) > n.boxWidth + kTol) breach(language, i, " is wider than its box");
            if (n.lined && Taller(*n.lined, words, n.wrapWidth, n.boxHeight)) breach(language, i, " is taller than its box");
        }
    }
    return out;
}

}  // namespace client
