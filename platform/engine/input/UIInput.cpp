#include "platform/engine/input/UIInput.h"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/UIHitTest.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/runtime/StateRegistry.h"

namespace engine {

namespace {

// A touch the pass follows from its start to its end.
struct Held {
    int finger = 0;
    std::weak_ptr<Selectable> target;
    std::weak_ptr<ScrollRect> drag;
    Vector2 start;
    Vector2 at;      // where the finger is now
    Vector2 dragAt;  // where the content was last moved to follow the finger
    bool dragging = false;  // it drives its scroll area
};

struct State {
    std::vector<Held> held;  // the fingers that are down
    // The outcomes of the latest touches, oldest first, one per finger: a device that gives every
    // touch a fresh id leaves no trail of old ones.
    std::vector<std::pair<int, UIInput::Outcome>> last;
    std::uint64_t serial = 0;
};

State& S() {
    static State* state = [] {
        auto* s = new State();
        platform::StateRegistry::Register("engine.UIInput", [] { UIInput::Reset(); });
        return s;
    }();
    return *state;
}

UIInput::TapGate& Gate() {
    static UIInput::TapGate gate;
    return gate;
}

UIInput::Outcome* LastOf(int finger) {
    for (auto& [f, o] : S().last) {
        if (f == finger) return &o;
    }
    return nullptr;
}

// The nearest component of the kind at or above `go` that is enabled on an active object and
// that `take` accepts.
template <class T, class Take>
std::shared_ptr<T> NearestAbove(const std::shared_ptr<GameObject>& go, Take take) {
    for (auto t = go ? go->transform() : nullptr; t; t = t->parent()) {
        auto obj = t->gameObject();
        if (!obj) break;
        for (const auto& c : obj->GetComponents<T>()) {
            if (c->isActiveAndEnabled() && take(*c)) return c;
        }
    }
    return nullptr;
}

// What a tap does to the widget: a button clicks, a toggle flips, a drop-down opens or closes its
// list; other widgets take it quietly.
void TapOn(Selectable& target) {
    if (auto* button = dynamic_cast<Button*>(&target)) {
        button->Click();
    } else if (auto* toggle = dynamic_cast<Toggle*>(&target)) {
        toggle->Click();
    } else if (auto* dropdown = dynamic_cast<Dropdown*>(&target)) {
        dropdown->Click();
    }
}

// A finger's move between two screen points, in the space the scroll area's content moves in.
Vector2 ContentDelta(const ScrollRect& area, const Vector2& from, const Vector2& to) {
    auto go = area.gameObject();
    const auto a = go ? UIHitTest::ScreenToWorld(*go, from) : std::nullopt;
    const auto b = go ? UIHitTest::ScreenToWorld(*go, to) : std::nullopt;
    if (!a || !b) return to - from;
    auto content = area.content();
    auto space = content ? content->parent() : nullptr;
    if (!space) return Vector2(b->x - a->x, b->y - a->y);
    const Vector3 la = space->InverseTransformPoint(*a);
    const Vector3 lb = space->InverseTransformPoint(*b);
    return Vector2(lb.x - la.x, lb.y - la.y);
}

// The finger that drove `area` has let go of it (and is no longer held). Another finger still on
// it keeps it: it drives on from where it is now, the list held still under it until it moves,
// so the glide starts only when the last finger lifts.
void Release(const std::shared_ptr<ScrollRect>& area) {
    if (!Alive(area)) return;
    area->EndDrag();
    for (auto& other : S().held) {
        if (other.dragging || other.drag.lock() != area) continue;
        if (!UIInput::TakesTouches(*area) || !area->BeginDrag()) return;
        other.dragging = true;
        other.dragAt = other.at;
        if (auto* o = LastOf(other.finger)) o->dragged = true;
        return;
    }
}

// A finger that goes down again while the pass still holds it (its end was lost to a reset) lets
// go of what it held first.
void LetGo(int finger) {
    auto& s = S();
    const auto it = std::find_if(s.held.begin(), s.held.end(), [&](const Held& h) { return h.finger == finger; });
    if (it == s.held.end()) return;
    auto area = it->dragging ? it->drag.lock() : nullptr;
    s.held.erase(it);
    Release(area);
}

void Keep(int finger, UIInput::Outcome outcome) {
    auto& s = S();
    std::erase_if(s.last, [&](const auto& kept) { return kept.first == finger; });
    if (s.last.size() >= UIInput::kOutcomesKept) s.last.erase(s.last.begin());
    s.last.emplace_back(finger, std::move(outcome));
}

void Begin(const Touch& touch) {
    auto& s = S();
    LetGo(touch.fingerId);
    const auto landing = UIInput::At(touch.position);
    UIInput::Outcome outcome;
    outcome.serial = ++s.serial;
    outcome.position = touch.position;
    if (landing.topmost) {
        if (auto go = landing.topmost->gameObject()) outcome.topmost = go->GetName();
    }
    outcome.target = landing.target;
    Keep(touch.fingerId, std::move(outcome));
    s.held.push_back({touch.fingerId, landing.target, landing.dragTarget, touch.position, touch.position, touch.position, false});
}

// Starts a drag once the finger has gone far enough, and moves the content with it.
void Move(Held& h, const Touch& touch) {
    h.at = touch.position;
    auto area = h.drag.lock();
    if (!Alive(area)) return;
    if (!h.dragging) {
        if ((touch.position - h.start).magnitude() <= UIInput::kDragThreshold) return;
        if (!UIInput::TakesTouches(*area)) return;
        // Another finger drives it: this one moves nothing, and drives on once that one lifts.
        if (!area->BeginDrag()) return;
        h.dragging = true;
        if (auto* o = LastOf(h.finger)) o->dragged = true;
    }
    const Vector2 delta = ContentDelta(*area, h.dragAt, touch.position);
    h.dragAt = touch.position;
    area->Drag(delta);
}

void End(const Held& h, const Touch& touch) {
    if (auto* o = LastOf(h.finger)) o->ended = true;
    if (h.dragging) {
        Release(h.drag.lock());
        return;
    }
    if (touch.phase != TouchPhase::Ended) return;
    auto target = h.target.lock();
    if (!Alive(target) || !UIInput::TakesTouches(*target)) return;
    if (UIInput::At(touch.position).target != target) return;
    if (const auto gate = Gate(); gate && !gate(*target, touch.position)) return;
    if (auto* o = LastOf(h.finger)) o->tapped = target;
    // `target` holds the widget across its listeners, which may destroy it and its screen.
    TapOn(*target);
}

}  // namespace

const UIInput::Outcome* UIInput::Last(int finger) { return LastOf(finger); }

bool UIInput::TakesTouches(const Selectable& widget) {
    if (!widget.IsInteractable()) return false;
    for (auto t = widget.transform(); t; t = t->parent()) {
        auto go = t->gameObject();
        if (!go) break;
        if (auto group = go->GetComponent<CanvasGroup>(); group && group->enabled() && !group->interactable()) return false;
    }
    return true;
}

void UIInput::Tap(Selectable& widget) { TapOn(widget); }

void UIInput::SetTapGate(TapGate gate) { Gate() = std::move(gate); }

UIInput::Landing UIInput::At(const Vector2& screenPoint) {
    Landing landing;
    landing.topmost = UIHitTest::Topmost(screenPoint);
    if (!landing.topmost) return landing;
    auto go = landing.topmost->gameObject();
    // A scroll area takes drags, not taps: a touch that stays put on one goes on up to the
    // selectable holding it (a preview list inside a button presses the button).
    landing.target = NearestAbove<Selectable>(go, [](const Selectable& s) { return dynamic_cast<const ScrollRect*>(&s) == nullptr; });
    landing.dragTarget = NearestAbove<ScrollRect>(go, [](const ScrollRect&) { return true; });
    return landing;
}

void UIInput::ProcessFrame() {
    auto& s = S();
    const auto& now = Input::touches();
    if (now.empty() && s.held.empty()) return;
    // A copy: a tap's listeners may reach the input again.
    const std::vector<Touch> touches = now;
    for (const auto& t : touches) {
        if (t.phase == TouchPhase::Began) {
            Begin(t);
            continue;
        }
        const auto it = std::find_if(s.held.begin(), s.held.end(), [&](const Held& h) { return h.finger == t.fingerId; });
        if (it == s.held.end()) continue;
        if (t.phase == TouchPhase::Moved) {
            Move(*it, t);
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            const Held h = *it;
            s.held.erase(it);
            End(h, t);
        }
    }
    // Fingers that went without an end (the input was reset) let go of what they held.
    for (auto it = s.held.begin(); it != s.held.end();) {
        const int finger = it->finger;
        if (std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == finger; })) {
            ++it;
            continue;
        }
        auto area = it->dragging ? it->drag.lock() : nullptr;
        it = s.held.erase(it);
        Release(area);
    }
}

void UIInput::Reset() {
    auto& s = S();
    s.held.clear();
    s.last.clear();
    s.serial = 0;
}

}  // namespace engine
