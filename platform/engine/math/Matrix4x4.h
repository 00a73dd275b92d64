#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/Vector4.h"

namespace engine {

// A 4 x 4 float matrix, column-major: element (row r, column c) is m[r + 4 * c]. Points are
// column vectors (M * p), so TRS(t, r, s) scales first, then rotates, then translates. The
// default value is all zeros, the zero matrix that marks an unused instance slot. == is exact.
struct Matrix4x4 {
    std::array<float, 16> m{};

    static Matrix4x4 zero() { return {}; }
    static Matrix4x4 identity();
    static Matrix4x4 Translate(const Vector3& v);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& v);
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    // A right-handed projection looking down -z (camera space), with clip z in -1..1 from the
    // near to the far plane. `fovDegrees` is the vertical field of view.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);

    float operator()(int row, int column) const { return m[static_cast<std::size_t>(row + 4 * column)]; }
    float& operator()(int row, int column) { return m[static_cast<std::size_t>(row + 4 * column)]; }

    Vector4 GetColumn(int column) const;
    Vector4 GetRow(int row) const;
    void SetColumn(int column, const Vector4& v);
    // The translation column.
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    // The inverse; the zero matrix for a singular (or non-finite) matrix.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    bool isIdentity() const { return *this == identity(); }
    // Every element is a finite number.
    bool IsFinite() const {
        // A float is an infinity or NaN exactly when its exponent bits are all set, and then
        // adding one to the exponent carries into the sign bit. Four lanes at a time, as one
        // vector each: draws check every instance matrix, and a scalar chain costs 16 cycles.
        using Lanes = std::uint32_t __attribute__((vector_size(16)));
        Lanes carry = {0, 0, 0, 0};
        for (std::size_t at = 0; at < 16; at += 4) {
            Lanes bits;
            std::memcpy(&bits, m.data() + at, sizeof bits);
            carry |= (bits & 0x7F800000u) + 0x00800000u;
        }
        return ((carry[0] | carry[1] | carry[2] | carry[3]) & 0x80000000u) == 0;
    }

    // Full projective transform of a point (divides by w; w of 0 leaves x, y, z undivided).
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform of a point (ignores the bottom row).
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    Vector3 MultiplyVector(const Vector3& v) const;

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& a, const Vector4& v);
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b) { return a.m == b.m; }

    std::string ToString() const;
};

}  // namespace engine
