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

Joystick::Joystick(const Joystick& other) : Component(other), pan_(MakePan()), radius_(other.radius_) {}

void Joystick::SetRadius(float pixels) {
    if (std::isfinite(pixels) && pixels > 0.0f) radius_ = pixels;
}

bool Joystick::held() const {
    return pan_->state() == GestureState::Began || pan_->state() == GestureState::Executing;
}

Vector2 Joystick::direction() const {
    if (!held()) return Vector2();
    return Vector2::ClampMagnitude((pan_->screenPosition() - pan_->startPosition()) / radius_, 1.0f);
}

void Joystick::LoadFields(const nlohmann::json& fields) {
    if (fields.contains("radius") && fields["radius"].is_number()) SetRadius(fields["radius"].get<float>());
}

void Joystick::OnEnable() { GestureService::Instance().Add(pan_); }

void Joystick::OnDisable() { GestureService::Instance().Remove(pan_); }

void Joystick::OnDestroy() { GestureService::Instance().Remove(pan_); }

void Joystick::Update() {
    if (!held() || !move_) return;
    auto move = move_;  // the callback may replace itself or destroy the joystick
    move(*this, direction());
}

}  // namespace engine
