/*
 * Checks and stores a light's colour, intensity and range, and loads these and the light's type
 * from JSON fields. Loading goes through the same setters that other code calls, so a refused
 * value leaves the old one in place while the remaining fields are still read.
 */
#include "platform/engine/render/Light.h"

#include <cmath>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/ui/UIFields.h"

namespace engine {

void Light::SetColor(const Color& c) {
    if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b) || !std::isfinite(c.a)) {
        Debug::LogError("Light: colour not finite; refused");
        return;
    }
    color_ = c;
}

void Light::SetIntensity(float v) {
    if (!std::isfinite(v) || v < 0.0f) {
        Debug::LogError("Light: intensity " + std::to_string(v) + " refused");
        return;
    }
    intensity_ = v;
}

void Light::SetRange(float v) {
    if (!std::isfinite(v) || v < 0.0f) {
        Debug::LogError("Light: range " + std::to_string(v) + " refused");
        return;
    }
    range_ = v;
}

void Light::LoadFields(const nlohmann::json& fields) {
    // The locals start from the current values, so a field that Read leaves untouched is written
    // back as it was.
    Color c = color_;
    UIFields::Read(fields, "color", c);
    SetColor(c);
    float v = intensity_;
    UIFields::Read(fields, "intensity", v);
    SetIntensity(v);
    v = range_;
    UIFields::Read(fields, "range", v);
    SetRange(v);
    std::int32_t t = static_cast<std::int32_t>(type_);
    UIFields::Read(fields, "type", t, 0, 2);
    type_ = static_cast<LightType>(t);
}

}  // namespace engine
