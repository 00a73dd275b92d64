#pragma once

#include <cstdint>

namespace engine {

// The ease curves of the tween engine. Linear is the default of every tween.
enum class Ease : std::int32_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
};

// Maps the elapsed fraction of a tween (0..1) to the fraction of its change. Back curves overshoot
// (values outside 0..1); the others stay inside. NaN reads as 0.
class Easing {
public:
    static float Evaluate(Ease ease, float t) noexcept;
};

}  // namespace engine
