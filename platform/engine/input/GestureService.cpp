/*
 * Keeps the registered gestures and the blocking kinds, and runs the gestures once per frame over
 * the touches that Input holds. Each touch that has just begun is first offered to the gestures,
 * which claim the ones they accept, and only afterwards do the gestures update with the full touch
 * list. UIHitTest supplies the element under a new touch, and the kinds decide whether it blocks.
 */
#include "platform/engine/input/GestureService.h"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/InlineList.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/UIHitTest.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/runtime/StateRegistry.h"

namespace engine {

GestureService& GestureService::Instance() {
    static GestureService* instance = [] {
        // Lives on the heap and is not deleted, so it outlasts static destruction; the initialiser
        // runs once, so Reset is registered once.
        auto* s = new GestureService();
        platform::StateRegistry::Register("engine.GestureService", [] { GestureService::Instance().Reset(); });
        return s;
    }();
    return *instance;
}

void GestureService::Add(const std::shared_ptr<Gesture>& gesture) {
    if (!gesture || Contains(gesture)) return;
    gestures_.push_back(gesture);
    Input::EnsurePass();
}

void GestureService::Remove(const std::shared_ptr<Gesture>& gesture) {
    if (!gesture || !Contains(gesture)) return;
    // Erased before Release, so the gesture already counts as removed while it lets go, and a
    // nested Remove returns at the Contains check.
    std::erase(gestures_, gesture);
    gesture->Release();
}

bool GestureService::Contains(const std::shared_ptr<Gesture>& gesture) const {
    return std::find(gestures_.begin(), gestures_.end(), gesture) != gestures_.end();
}

void GestureService::AddBlockingKind(std::type_index type, std::function<bool(const Component&)> is) {
    for (const auto& k : kinds_) {
        if (k.type == type) return;
    }
    kinds_.push_back({type, std::move(is)});
}

void GestureService::RemoveBlockingKind(std::type_index type) {
    std::erase_if(kinds_, [&](const Kind& k) { return k.type == type; });
}

bool GestureService::IsBlocked(const Vector2& screenPoint) const {
    if (kinds_.empty()) return false;
    // Only the front element is asked: a blocking widget covered by another graphic does not
    // block, nor does one on a parent object.
    auto top = UIHitTest::Topmost(screenPoint);
    if (!top) return false;
    auto go = top->gameObject();
    if (!go) return false;
    for (const auto& c : go->components()) {
        if (!c || !c->IsAlive()) continue;
        for (const auto& k : kinds_) {
            if (k.is(*c)) return true;
        }
    }
    return false;
}

void GestureService::ProcessFrame() {
    if (gestures_.empty()) return;
    // The gestures as they were when the frame began (a callback may add or remove some), held
    // inside the frame while few: it allocates nothing for them.
    const InlineList<std::shared_ptr<Gesture>, 8> snapshot(gestures_, [](const auto& g) { return g; });
    // A copy, so the loops below keep their own list even if a callback changes Input's touches.
    const std::vector<Touch> touches = Input::touches();
    for (const auto& t : touches) {
        if (t.phase != TouchPhase::Began) continue;
        const bool blocked = IsBlocked(t.position);
        for (const auto& g : snapshot) {
            // The loop goes on after a claim, so several gestures can hold the same finger.
            if (Contains(g) && g->Accepts(t, blocked)) g->Claim(t.fingerId);
        }
    }
    for (const auto& g : snapshot) {
        if (Contains(g)) g->ProcessTouches(touches);
    }
}

void GestureService::Reset() {
    gestures_.clear();
    kinds_.clear();
}

}  // namespace engine
