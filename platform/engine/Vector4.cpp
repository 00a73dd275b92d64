#include "platform/engine/Vector4.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TextForm.h"

namespace engine {

float Vector4::operator[](int index) const {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: throw platform::ArgumentOutOfRangeException("Invalid Vector4 index!");
    }
}

float Vector4::magnitude() const noexcept { return std::sqrt(sqrMagnitude()); }

Vector4 Vector4::normalized() const noexcept {
    const float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
}

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) noexcept {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

std::string Vector4::ToString() const {
    using platform::TextForm;
    // Appended piecewise: operator+ chains trip a false -Wrestrict in GCC 12 at -O3.
    std::string out = "(";
    out += TextForm::FormatFixed(x, 2);
    out += ", ";
    out += TextForm::FormatFixed(y, 2);
    out += ", ";
    out += TextForm::FormatFixed(z, 2);
    out += ", ";
    out += TextForm::FormatFixed(w, 2);
    out += ")";
    return out;
}

}  // namespace engine
