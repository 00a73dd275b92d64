#pragma once

#include <memory>

#include "platform/engine/Component.h"

namespace engine {
class RawImage;
}

namespace features::heroes::ui {

// Drifts its object's raw image vertically: each frame the texture rectangle's y falls by `speed`
// texture heights a second (0.025 when speed is 0) and its x is held at 0. No wrap.
class UICompanionBG : public engine::Component {
public:
    static constexpr float kDefaultSpeed = 0.025f;

    UICompanionBG() = default;
    UICompanionBG(const UICompanionBG&) = default;

    void LoadFields(const nlohmann::json& fields) override;

    std::shared_ptr<engine::RawImage> rawImage;
    float speed = 0.0f;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace features::heroes::ui
