#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/input/Gesture.h"

namespace engine {

// An on-screen joystick: an interface widget with its own pan gesture (which begins as soon as a
// finger goes down on it; restrict it to the stick's background with the gesture's mask). While
// the finger is down, every Update of the joystick calls the move callback with the stick's
// direction: the finger's offset from where it went down over `radius`, at most 1 long.
//
// Enabled, it registers its pan with the gesture service; disabled or destroyed, it takes it out
// at once (a running pan is cancelled). The move callback may destroy the joystick.
class Joystick : public Component {
public:
    using MoveCallback = std::function<void(Joystick& joystick, const Vector2& direction)>;

    Joystick();
    Joystick(const Joystick& other);

    const std::shared_ptr<PanGesture>& panGesture() const { return pan_; }
    void SetMoveCallback(MoveCallback callback) { move_ = std::move(callback); }
    float radius() const { return radius_; }
    // Pixels of finger travel for a full stick; values not above 0 are refused.
    void SetRadius(float pixels);
    // Held by a finger, and the direction of this frame (zero while not held).
    bool held() const;
    Vector2 direction() const;

    // "radius".
    void LoadFields(const nlohmann::json& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    std::shared_ptr<PanGesture> pan_;
    MoveCallback move_;
    float radius_ = 100.0f;
};

}  // namespace engine
