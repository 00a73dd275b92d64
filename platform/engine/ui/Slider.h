#pragma once

#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine {

// A value between a minimum and a maximum (whole numbers when asked). Setting the value from code
// also calls the listeners when the value changes.
class Slider : public Selectable {
public:
    UIEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // The value is kept inside the new range; the listeners are called when that moves it.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool v);

    float value() const { return value_; }
    // Clamped to the range (NaN reads as the minimum), rounded when whole numbers are asked.
    void SetValue(float v);
    void SetValueWithoutNotify(float v) { value_ = Clamp(v); }
    // 0..1 within the range; 0 for an empty range.
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    // A drag to a value, when the slider takes touches; true when it did.
    bool Drag(float v);

    // Selectable's fields and "minValue", "maxValue", "wholeNumbers", "value".
    void LoadFields(const nlohmann::json& fields) override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    float value_ = 0.0f;
};

}  // namespace engine
