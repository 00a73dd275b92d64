/*
 * Turns raw events into the touches and key sets that game code reads during a frame. Every pass
 * ages the old state, collects new events from the source into a waiting queue, applies at most
 * one event per finger and per key, and then runs UIInput and the gesture service on the result.
 * The state sits in one function-local object, and the pass runs through a frame loop hook that is
 * installed on first need and taken out by Reset.
 */
#include "platform/engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/input/GestureService.h"
#include "platform/engine/input/UIInput.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/StateRegistry.h"

namespace engine {

namespace {

struct State {
    std::shared_ptr<InputSource> source;
    std::vector<Touch> touches;
    std::vector<InputEvent> pending;
    std::set<KeyCode> held;
    std::set<KeyCode> down;
    std::set<KeyCode> up;
    int hookId = 0;
};

State& S() {
    static State* state = [] {
        auto* s = new State();
        platform::StateRegistry::Register("engine.Input", [] { Input::Reset(); });
        return s;
    }();
    return *state;
}

Touch* FindTouch(int finger) {
    for (auto& t : S().touches) {
        if (t.fingerId == finger) return &t;
    }
    return nullptr;
}

bool Finite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

void Drop(const std::string& why) { Debug::LogWarning("input event dropped: " + why); }

// Applies one event to the touch list. A bad event is logged and leaves the list unchanged, and a
// released finger stays listed, so that its last phase can be read for the rest of the frame.
void ApplyTouch(const InputEvent& e) {
    auto& s = S();
    Touch* t = FindTouch(e.fingerId);
    switch (e.kind) {
        case InputEvent::Kind::TouchDown:
            if (!Finite(e.position)) return Drop("a touch position is not finite");
            if (t) return Drop("finger " + std::to_string(e.fingerId) + " is down already");
            // Fingers released earlier in the same frame still count here, because their entries
            // go at the start of the next pass.
            if (static_cast<int>(s.touches.size()) >= Input::kMaxTouches) return Drop("more than 10 fingers");
            s.touches.push_back({e.fingerId, e.position, {}, e.position, TouchPhase::Began});
            return;
        case InputEvent::Kind::TouchMove:
            if (!Finite(e.position)) return Drop("a touch position is not finite");
            if (!t) return Drop("finger " + std::to_string(e.fingerId) + " is not down");
            // Taken before position is overwritten: a move from (10, 10) to (13, 14) gives a delta
            // of (3, 4).
            t->deltaPosition = e.position - t->position;
            t->position = e.position;
            t->phase = TouchPhase::Moved;
            return;
        case InputEvent::Kind::TouchUp:
        case InputEvent::Kind::TouchCancel:
            if (!t) return Drop("finger " + std::to_string(e.fingerId) + " is not down");
            t->phase = e.kind == InputEvent::Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            return;
        default:
            return;
    }
}

void ApplyKey(const InputEvent& e) {
    auto& s = S();
    if (e.kind == InputEvent::Kind::KeyDown) {
        // A repeated press of a held key is ignored, so GetKeyDown reports it only in the frame it
        // was first pressed; a release counts only for a held key.
        if (s.held.insert(e.key).second) s.down.insert(e.key);
    } else if (s.held.erase(e.key) != 0) {
        s.up.insert(e.key);
    }
}

}  // namespace

void Input::SetSource(std::shared_ptr<InputSource> source) {
    S().source = std::move(source);
    EnsurePass();
}

const std::shared_ptr<InputSource>& Input::source() { return S().source; }

void Input::EnsurePass() {
    auto& s = S();
    // Zero means no hook is installed, which makes repeated calls harmless.
    if (s.hookId != 0) return;
    s.hookId = FrameLoop::Instance().AddHook(FramePhase::Input, [] { Input::ProcessFrame(); });
}

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

const Touch& Input::GetTouch(int index) {
    const auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) {
        throw platform::ArgumentOutOfRangeException("Index out of bounds.");
    }
    return t[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return S().touches; }

bool Input::GetKey(KeyCode key) { return S().held.count(key) != 0; }
bool Input::GetKeyDown(KeyCode key) { return S().down.count(key) != 0; }
bool Input::GetKeyUp(KeyCode key) { return S().up.count(key) != 0; }

void Input::ProcessFrame() {
    auto& s = S();
    // Finished touches go before the rest are aged; the other way round they would turn Stationary
    // and never leave the list.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2();
    }
    s.down.clear();
    s.up.clear();

    if (s.source) {
        std::vector<InputEvent> fresh;
        s.source->Collect(fresh);
        // The comparison keeps the unsigned subtraction from wrapping. With 1000 events waiting
        // there is room for 24, and the resize below keeps the earliest 24 of the fresh ones, so
        // the order has no gap before the cut.
        const std::size_t room = kMaxPending > s.pending.size() ? kMaxPending - s.pending.size() : 0;
        if (fresh.size() > room) {
            Debug::LogWarning("input events dropped: more than 1024 waiting");
            fresh.resize(room);
        }
        s.pending.insert(s.pending.end(), fresh.begin(), fresh.end());
    }

    // One event per finger and per key in a frame; what follows waits, in order, for the next.
    std::set<int> fingers;
    // Keys and fingers are tracked apart, so a key event, whose fingerId is just the default 0,
    // does not use up finger 0's turn.
    std::set<KeyCode> keys;
    std::vector<InputEvent> later;
    for (const auto& e : s.pending) {
        const bool isKey = e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::KeyUp;
        // Once a finger or key has had its event, its later ones all wait, which keeps their
        // order. Down, move and up of one finger arriving together give Began, Moved and Ended
        // over three frames. An event that ApplyTouch drops still uses the turn.
        if (isKey ? !keys.insert(e.key).second : !fingers.insert(e.fingerId).second) {
            later.push_back(e);
            continue;
        }
        if (isKey) {
            ApplyKey(e);
        } else {
            ApplyTouch(e);
        }
    }
    // Replaced only after the loop, which iterates over pending itself.
    s.pending = std::move(later);

    // Both passes read the touches, so they run once the frame's events are applied.
    UIInput::ProcessFrame();
    GestureService::Instance().ProcessFrame();
}

void Input::Reset() {
    auto& s = S();
    s.source.reset();
    s.touches.clear();
    s.pending.clear();
    s.held.clear();
    s.down.clear();
    s.up.clear();
    if (s.hookId != 0) FrameLoop::Instance().RemoveHook(s.hookId);
    // Cleared so that a later EnsurePass installs the hook again.
    s.hookId = 0;
}

}  // namespace engine
