#include "platform/engine/input/Gesture.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/input/UIHitTest.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {
namespace {

// The pinch's scale from one distance to the next: 1 with no earlier distance, never infinite.
float Ratio(float now, float before) {
    if (!(before > 0.0f)) return 1.0f;
    const double r = double(now) / double(before);
    return static_cast<float>(std::min(r, double(std::numeric_limits<float>::max())));
}

}  // namespace

GestureMask GestureMask::OfRect(const std::shared_ptr<RectTransform>& rect) {
    GestureMask m;
    if (!rect) return m;
    std::weak_ptr<RectTransform> weak = rect;
    m.contains = [weak](const Vector2& p) {
        auto r = weak.lock();
        if (!r) return false;
        auto screen = UIHitTest::ScreenRect(*r);
        return screen && p.x >= screen->xMin() && p.x <= screen->xMax() && p.y >= screen->yMin() && p.y <= screen->yMax();
    };
    m.owner = rect->GetLifeToken();
    m.hasOwner = true;
    return m;
}

std::optional<Vector2> GestureMask::CanvasWorldPoint(const Component& under, const Vector2& screenPoint) {
    auto go = under.gameObject();
    if (!go) return std::nullopt;
    auto world = UIHitTest::ScreenToWorld(*go, screenPoint);
    if (!world) return std::nullopt;
    return Vector2(world->x, world->y);
}

Gesture::Gesture(std::string name) : EngineObject(std::move(name)) {}

Gesture::~Gesture() = default;

void Gesture::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled) Release();
}

int Gesture::AddStateChanged(StateCallback callback) {
    if (!callback) return 0;
    const int token = nextToken_++;
    callbacks_.push_back({token, std::move(callback), LifeToken(), false});
    return token;
}

int Gesture::AddStateChanged(StateCallback callback, LifeToken owner) {
    if (!callback) return 0;
    const int token = nextToken_++;
    callbacks_.push_back({token, std::move(callback), std::move(owner), true});
    return token;
}

void Gesture::RemoveStateChanged(int token) {
    std::erase_if(callbacks_, [&](const Callback& c) { return c.token == token; });
}

void Gesture::RemoveAllStateChanged() { callbacks_.clear(); }

std::size_t Gesture::callbackCount() const { return callbacks_.size(); }

bool Gesture::Accepts(const Touch& touch, bool blockedByInterface) const {
    if (!enabled_ || static_cast<int>(fingers_.size()) >= maxTouches_) return false;
    // A gesture bound to an area takes the touches in it even over interface elements: its area
    // usually is one (the joystick's background).
    if (mask_) return mask_.Contains(touch.position);
    return !blockedByInterface;
}

void Gesture::ProcessTouches(const std::vector<Touch>& all) {
    if (state_ == GestureState::Ended || state_ == GestureState::Cancelled || state_ == GestureState::Failed) {
        previousState_ = state_;
        state_ = GestureState::Possible;
        OnReset();
    }
    std::vector<Touch> mine;
    for (int finger : fingers_) {
        for (const auto& t : all) {
            if (t.fingerId == finger) mine.push_back(t);
        }
    }
    // Fingers the input no longer has (a reset) are let go.
    std::erase_if(fingers_, [&](int f) {
        return std::none_of(mine.begin(), mine.end(), [&](const Touch& t) { return t.fingerId == f; });
    });
    if (mine.empty()) return;
    // The gesture may be let go of by its own callbacks; keep it for the length of the update.
    auto self = shared_from_this();
    OnTouches(mine);
    std::erase_if(fingers_, [&](int f) {
        return std::any_of(mine.begin(), mine.end(), [&](const Touch& t) {
            return t.fingerId == f && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled);
        });
    });
}

void Gesture::Release() {
    fingers_.clear();
    if (Running()) SetState(GestureState::Cancelled);
}

void Gesture::SetState(GestureState s) {
    // A change made from a callback (a cancel as the gesture is taken away) waits until every
    // callback has seen the change under way, so each delivery reads one state throughout.
    queued_.push_back(s);
    if (delivering_) return;
    delivering_ = true;
    auto self = shared_from_this();
    while (!queued_.empty()) {
        previousState_ = state_;
        state_ = queued_.front();
        queued_.erase(queued_.begin());
        Deliver();
    }
    delivering_ = false;
}

void Gesture::Deliver() {
    std::vector<int> tokens;
    tokens.reserve(callbacks_.size());
    for (const auto& c : callbacks_) tokens.push_back(c.token);
    for (int token : tokens) {
        auto it = std::find_if(callbacks_.begin(), callbacks_.end(), [&](const Callback& c) { return c.token == token; });
        if (it == callbacks_.end()) continue;  // removed during this delivery
        if (it->hasOwner && !it->owner.IsAlive()) {
            callbacks_.erase(it);
            continue;
        }
        auto fn = it->fn;  // the callback may remove itself
        try {
            fn(*this);
        } catch (const std::exception& e) {
            Debug::LogException(GetName() + " state callback: " + e.what());
        } catch (...) {
            Debug::LogException(GetName() + " state callback: unknown failure");
        }
    }
}

void PanGesture::OnTouches(const std::vector<Touch>& mine) {
    const Touch& t = mine.front();
    switch (t.phase) {
        case TouchPhase::Began:
            start_ = t.position;
            tracking_ = true;
            SetScreenPosition(t.position);
            SetScreenPosition(t.position);
            if (threshold_ <= 0.0f) SetState(GestureState::Began);
            return;
        case TouchPhase::Moved:
            SetScreenPosition(t.position);
            if (Running()) {
                SetState(GestureState::Executing);
            } else if (tracking_ && state() == GestureState::Possible && Vector2::Distance(t.position, start_) >= threshold_) {
                SetState(GestureState::Began);
            }
            return;
        case TouchPhase::Stationary:
            SetScreenPosition(t.position);
            return;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            SetScreenPosition(t.position);
            if (Running()) {
                SetState(t.phase == TouchPhase::Ended ? GestureState::Ended : GestureState::Cancelled);
            } else if (tracking_) {
                SetState(GestureState::Failed);
            }
            tracking_ = false;
            return;
    }
}

void PinchGesture::OnTouches(const std::vector<Touch>& mine) {
    std::vector<const Touch*> down;
    bool cancelled = false;
    for (const auto& t : mine) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            cancelled = cancelled || t.phase == TouchPhase::Canceled;
        } else {
            down.push_back(&t);
        }
    }
    if (down.size() < 2) {
        tracking_ = false;
        if (Running()) {
            scaleMultiplier_ = 1.0f;
            SetState(cancelled ? GestureState::Cancelled : GestureState::Ended);
        }
        return;
    }
    const Vector2 a = down[0]->position, b = down[1]->position;
    // In double and kept within float: huge (finite) touch positions overflow a float's difference.
    const double span = std::hypot(double(a.x) - double(b.x), double(a.y) - double(b.y));
    const float d = static_cast<float>(std::min(span, double(std::numeric_limits<float>::max())));
    SetScreenPosition(Vector2(static_cast<float>((double(a.x) + double(b.x)) * 0.5),
                              static_cast<float>((double(a.y) + double(b.y)) * 0.5)));
    if (!tracking_) {
        tracking_ = true;
        startDistance_ = previousDistance_ = d;
        scaleMultiplier_ = 1.0f;
        if (threshold_ <= 0.0f) SetState(GestureState::Began);
        return;
    }
    if (down[0]->phase != TouchPhase::Moved && down[1]->phase != TouchPhase::Moved) return;
    if (Running()) {
        scaleMultiplier_ = Ratio(d, previousDistance_);
        previousDistance_ = d;
        SetState(GestureState::Executing);
    } else if (state() == GestureState::Possible && std::fabs(d - startDistance_) >= threshold_) {
        scaleMultiplier_ = Ratio(d, startDistance_);
        previousDistance_ = d;
        SetState(GestureState::Began);
    }
}

}  // namespace engine
