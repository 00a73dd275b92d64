#pragma once

#include <cstdint>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

namespace engine {

enum class LightType : std::int32_t { Spot = 0, Directional = 1, Point = 2 };

// A light: its kind, colour and intensity (what tweens and the arena's flash change).
class Light : public Component {
public:
    Light() { ExcludeFromFramePasses(); }
    Light(const Light&) = default;

    LightType type() const { return type_; }
    void SetType(LightType t) { type_ = t; }
    const Color& color() const { return color_; }
    // Non-finite components are refused with one log line.
    void SetColor(const Color& c);
    float intensity() const { return intensity_; }
    // Finite values of 0 or more; others are refused with one log line.
    void SetIntensity(float v);
    float range() const { return range_; }
    void SetRange(float v);

    // "color", "intensity", "range", "type" (0 spot, 1 directional, 2 point).
    void LoadFields(const nlohmann::json& fields) override;

private:
    LightType type_ = LightType::Directional;
    Color color_ = Color::white();
    float intensity_ = 1.0f;
    float range_ = 10.0f;
};

}  // namespace engine
