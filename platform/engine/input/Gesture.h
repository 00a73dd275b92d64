#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineObject.h"
#include "platform/engine/LifeToken.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/input/Touch.h"

namespace engine {

class RectTransform;

// The states of a recogniser. A gesture waits in Possible; once recognised it is Began, then
// Executing on every update in which its touches move, and Ended when they lift (Cancelled when
// it is taken away or switched off while running; Failed when its touches lift before it began).
// The end states last until the next frame's update, which returns the gesture to Possible.
enum class GestureState : std::int32_t {
    Possible = 1,
    Began = 2,
    Executing = 4,
    Ended = 8,
    Cancelled = 16,
    Failed = 32,
};

// Where a gesture may start: a point test in screen pixels, bound to the life of what it stands
// for (a 2-D collider, an interface element). A gesture with a mask takes only touches that begin
// inside it; a mask whose owner is gone takes none.
struct GestureMask {
    std::function<bool(const Vector2& screenPoint)> contains;
    LifeToken owner;
    bool hasOwner = false;

    explicit operator bool() const { return static_cast<bool>(contains); }
    bool Contains(const Vector2& p) const { return contains && (!hasOwner || owner.IsAlive()) && contains(p); }
    // The screen rectangle of an interface element (see UIHitTest::ScreenRect).
    static GestureMask OfRect(const std::shared_ptr<RectTransform>& rect);
    // A 2-D collider component on an interface element (anything with `OverlapPoint(Vector2)` in
    // world space and a life token): the screen point is carried into the world space of the
    // element's canvas first (see UIHitTest::ScreenToWorld).
    template <class Collider>
    static GestureMask OfCollider(const std::shared_ptr<Collider>& collider) {
        GestureMask m;
        if (!collider) return m;
        std::weak_ptr<Collider> weak = collider;
        m.contains = [weak](const Vector2& p) {
            auto c = weak.lock();
            if (!c) return false;
            auto world = CanvasWorldPoint(*c, p);
            return world && c->OverlapPoint(*world);
        };
        m.owner = collider->GetLifeToken();
        m.hasOwner = true;
        return m;
    }

private:
    static std::optional<Vector2> CanvasWorldPoint(const Component& under, const Vector2& screenPoint);
};

// A touch-gesture recogniser: registered with the gesture service, it gets the touches that the
// service routes to it and tells its state changes to its callbacks.
//
// Callbacks run on the main thread inside the frame's input pass, in the order they were added.
// A callback may add or remove callbacks, remove gestures from the service or destroy objects
// (also the gesture's owner): a callback removed during a delivery is not called after its
// removal, one whose owner is gone is never called, and a state change caused by a callback
// (a cancel) is delivered after the current one has reached every callback.
class Gesture : public EngineObject {
public:
    using StateCallback = std::function<void(Gesture& gesture)>;

    explicit Gesture(std::string name);
    ~Gesture() override;

    GestureState state() const { return state_; }
    GestureState previousState() const { return previousState_; }
    bool enabled() const { return enabled_; }
    // Switching a running gesture off cancels it.
    void SetEnabled(bool enabled);

    // Returns a token for RemoveStateChanged; with an owner, the callback is dropped once it is gone.
    int AddStateChanged(StateCallback callback);
    int AddStateChanged(StateCallback callback, LifeToken owner);
    void RemoveStateChanged(int token);
    void RemoveAllStateChanged();
    std::size_t callbackCount() const;

    void SetMask(GestureMask mask) { mask_ = std::move(mask); }
    void ClearMask() { mask_ = GestureMask{}; }
    const GestureMask& mask() const { return mask_; }

    // Centre of its touches, and where they were at the update before, in screen pixels.
    Vector2 screenPosition() const { return screenPosition_; }
    Vector2 previousScreenPosition() const { return previousScreenPosition_; }
    std::size_t activeTouchCount() const { return fingers_.size(); }
    int maxTouches() const { return maxTouches_; }

    // The gesture service's side.
    bool Accepts(const Touch& touch, bool blockedByInterface) const;
    void Claim(int finger) { fingers_.push_back(finger); }
    void ProcessTouches(const std::vector<Touch>& all);
    // Taken out of the service: a running gesture is cancelled and its touches let go.
    void Release();

protected:
    // This update's touches of the gesture (its fingers, in the order it got them).
    virtual void OnTouches(const std::vector<Touch>& mine) = 0;
    virtual void OnReset() {}
    void SetState(GestureState s);
    bool Running() const { return state_ == GestureState::Began || state_ == GestureState::Executing; }
    void SetScreenPosition(const Vector2& p) {
        previousScreenPosition_ = screenPosition_;
        screenPosition_ = p;
    }
    int maxTouches_ = 1;

private:
    struct Callback {
        int token;
        StateCallback fn;
        LifeToken owner;
        bool hasOwner;
    };

    void Deliver();

    GestureState state_ = GestureState::Possible;
    GestureState previousState_ = GestureState::Possible;
    std::vector<GestureState> queued_;
    bool delivering_ = false;
    bool enabled_ = true;
    GestureMask mask_;
    std::vector<int> fingers_;
    Vector2 screenPosition_;
    Vector2 previousScreenPosition_;
    std::vector<Callback> callbacks_;
    int nextToken_ = 1;
};

// A one-finger drag: Began once the finger has moved `threshold` pixels from where it went down
// (at once with a threshold of 0), Executing on each update it moves, Ended when it lifts.
class PanGesture : public Gesture {
public:
    PanGesture() : Gesture("PanGesture") {}
    float threshold() const { return threshold_; }
    void SetThreshold(float pixels) { threshold_ = pixels >= 0.0f ? pixels : 0.0f; }
    // Movement of the last update, and where the drag started.
    Vector2 deltaPosition() const { return screenPosition() - previousScreenPosition(); }
    Vector2 startPosition() const { return start_; }

protected:
    void OnTouches(const std::vector<Touch>& mine) override;
    void OnReset() override { tracking_ = false; }

private:
    float threshold_ = 10.0f;
    Vector2 start_;
    bool tracking_ = false;
};

// A two-finger pinch: Began once the distance between the fingers has changed by `threshold`
// pixels, then Executing on each update either finger moves, with `scaleMultiplier` the distance
// now over the distance at the update before (above 1: spreading); Ended when a finger lifts.
class PinchGesture : public Gesture {
public:
    PinchGesture() : Gesture("PinchGesture") { maxTouches_ = 2; }
    float threshold() const { return threshold_; }
    void SetThreshold(float pixels) { threshold_ = pixels >= 0.0f ? pixels : 0.0f; }
    float scaleMultiplier() const { return scaleMultiplier_; }

protected:
    void OnTouches(const std::vector<Touch>& mine) override;
    void OnReset() override {
        tracking_ = false;
        scaleMultiplier_ = 1.0f;
    }

private:
    float threshold_ = 5.0f;
    float startDistance_ = 0.0f;
    float previousDistance_ = 0.0f;
    float scaleMultiplier_ = 1.0f;
    bool tracking_ = false;
};

}  // namespace engine
