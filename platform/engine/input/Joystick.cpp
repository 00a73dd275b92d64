/*
 * Turns a pan gesture into a stick direction. The component registers its pan while enabled, the
 * gesture service feeds it touches, and Update passes the resulting direction to the move callback
 * while the pan is running.
 */
#include "platform/engine/input/Joystick.h"

#include <cmath>

#include "nlohmann/json.hpp"
#include "platform/engine/input/GestureService.h"

namespace engine {

namespace {

std::shared_ptr<PanGesture> MakePan() {
    auto pan = std::make_shared<PanGesture>();
    pan->SetThreshold(0.0f);
    return pan;
}

}  // namespace

Joystick::Joystick() : pan_(MakePan()) {}

// The copy gets its own pan, so the two sticks are held independently; the move callback is not
// carried over.
Joystick::Joystick(const Joystick& other) : Component(other), pan_(MakePan()), radius_(other.radius_) {}

void Joystick::SetRadius(float pixels) {
    // A refused value leaves the old radius, so direction() never divides by zero.
    if (std::isfinite(pixels) && pixels > 0.0f) radius_ = pixels;
}

bool Joystick::held() const {
    return pan_->state() == GestureState::Began || pan_->state() == GestureState::Executing;
}

Vector2 Joystick::direction() const {
    if (!held()) return Vector2();
    // In double: the difference of two huge (finite) positions overflows a float.
    const Vector2 a = pan_->screenPosition(), b = pan_->startPosition();
    const double dx = (double(a.x) - double(b.x)) / radius_, dy = (double(a.y) - double(b.y)) / radius_;
    const double length = std::hypot(dx, dy);
    if (!std::isfinite(length)) return Vector2();
    // With radius 100, an offset of (30, 40) has length 0.5 and gives (0.3, 0.4); (300, 400) has
    // length 5 and is scaled back to (0.6, 0.8).
    if (length <= 1.0) return Vector2(static_cast<float>(dx), static_cast<float>(dy));
    return Vector2(static_cast<float>(dx / length), static_cast<float>(dy / length));
}

void Joystick::LoadFields(const nlohmann::json& fields) {
    if (fields.contains("radius") && fields["radius"].is_number()) SetRadius(fields["radius"].get<float>());
}

void Joystick::OnEnable() { GestureService::Instance().Add(pan_); }

void Joystick::OnDisable() { GestureService::Instance().Remove(pan_); }

// After OnDisable has removed the pan, this second Remove finds nothing and returns.
void Joystick::OnDestroy() { GestureService::Instance().Remove(pan_); }

void Joystick::Update() {
    if (!held() || !move_) return;
    auto move = move_;  // the callback may replace itself or destroy the joystick
    move(*this, direction());
}

}  // namespace engine
