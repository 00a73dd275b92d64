#pragma once

#include <memory>

#include "platform/engine/Component.h"

namespace engine {
class RawImage;
}

namespace features::heroes::ui {

// Drifts its object's raw image horizontally by one texture width a second (x falls), putting x
// back to 0 once it stands at 10 or more. Does nothing without a raw image on its object.
class HeroUpStar : public engine::Component {
public:
    HeroUpStar() = default;
    HeroUpStar(const HeroUpStar&) = default;

    std::shared_ptr<engine::RawImage> rawImage;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace features::heroes::ui
