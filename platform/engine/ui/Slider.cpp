/*
 * Holds a number between two limits and tells listeners when it changes. Setters that notify go
 * through Set, which clamps, drops an unchanged value and only then calls the listeners; loading
 * writes the clamped value silently.
 */
#include "platform/engine/ui/Slider.h"

#include <cmath>

#include "platform/engine/ui/UIFields.h"

namespace engine {

float Slider::Clamp(float v) const {
    // The limits may come in either order: 5 and 2 still mean 2..5.
    float lo = min_ < max_ ? min_ : max_;
    float hi = min_ < max_ ? max_ : min_;
    if (std::isnan(v)) v = lo;
    if (whole_) v = std::round(v);
    // Rounding can step past a fractional limit, so the limits are applied after it.
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    return v;
}

void Slider::Set(float v, bool notify) {
    float c = Clamp(v);
    if (c == value_) return;
    value_ = c;
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }

void Slider::SetMinValue(float v) {
    if (std::isnan(v)) return;
    min_ = v;
    // Setting the present value again pulls it into the new range.
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (std::isnan(v)) return;
    max_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
    whole_ = v;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    if (min_ == max_) return 0.0f;
    return (value_ - min_) / (max_ - min_);
}

void Slider::SetNormalizedValue(float n) {
    if (std::isnan(n)) return;
    if (n < 0.0f) n = 0.0f;
    if (n > 1.0f) n = 1.0f;
    SetValue(min_ + (max_ - min_) * n);
}

bool Slider::Drag(float v) {
    if (!IsInteractable()) return false;
    AsTouch("drag", [&] { SetValue(v); });
    return true;
}

void Slider::LoadFields(const nlohmann::json& fields) {
    Selectable::LoadFields(fields);
    UIFields::Read(fields, "minValue", min_);
    UIFields::Read(fields, "maxValue", max_);
    UIFields::Read(fields, "wholeNumbers", whole_);
    float v = value_;
    UIFields::Read(fields, "value", v);
    // Comes last because Clamp uses the limits and the whole-number flag read above.
    value_ = Clamp(v);
}

}  // namespace engine
