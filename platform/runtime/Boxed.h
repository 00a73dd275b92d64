/*
 * Puts a value of any copyable type into a heap object tagged with that type's key, and takes it
 * out again. Box makes the copy; UnboxExact and Unbox compare keys at run time before they touch
 * it, so a caller holding only an Object pointer can ask for a type and be refused. GetPrimitive
 * is the second way out: it flattens the value into a tagged PrimitiveValue, so that conversion
 * code need not know T. The type choices inside Boxed are made at compile time.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/runtime/BoxedBase.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/PrimitiveValue.h"
#include "platform/runtime/TextForm.h"
#include "platform/runtime/TypeKey.h"

namespace platform {

template <class T>
class Boxed final : public BoxedBase {
public:
    static_assert(std::is_trivially_copyable_v<T> || std::is_copy_constructible_v<T>);

    explicit Boxed(const T& v) : value_(v) {}

    const T& Value() const noexcept { return value_; }

    const void* BoxedTypeKey() const noexcept override { return TypeKey<T>(); }

    // Lets Unbox recognise an enumeration by its integer base without knowing the enumeration type
    // itself.
    const void* EnumUnderlyingKey() const noexcept override {
        if constexpr (std::is_enum_v<T>) return TypeKey<std::underlying_type_t<T>>();
        else return nullptr;
    }

    // A 64-bit unsigned base above the signed maximum comes out negative here; casting back to the
    // base, as Unbox does, restores the number.
    std::int64_t EnumValue() const noexcept override {
        if constexpr (std::is_enum_v<T>) return static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(value_));
        else return 0;
    }

    // The order of the tests matters: bool and char16_t are integral types too, so they must be
    // caught before the general integer branches. When T matches no branch, `out` is left
    // untouched.
    bool GetPrimitive(PrimitiveValue& out) const noexcept override {
        using K = PrimitiveValue::Kind;
        if constexpr (std::is_same_v<T, bool>) {
            out.kind = K::Bool;
            out.b = value_;
        } else if constexpr (std::is_same_v<T, char16_t>) {
            out.kind = K::Char;
            out.c = value_;
        } else if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            if constexpr (std::is_signed_v<U>) {
                out.kind = K::Signed;
                out.i = static_cast<std::int64_t>(static_cast<U>(value_));
            } else {
                out.kind = K::Unsigned;
                out.u = static_cast<std::uint64_t>(static_cast<U>(value_));
            }
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            out.kind = K::Signed;
            out.i = static_cast<std::int64_t>(value_);
        } else if constexpr (std::is_integral_v<T>) {
            out.kind = K::Unsigned;
            out.u = static_cast<std::uint64_t>(value_);
        } else if constexpr (std::is_same_v<T, float>) {
            out.kind = K::Single;
            out.f = value_;
        } else if constexpr (std::is_same_v<T, double>) {
            out.kind = K::Double;
            out.d = value_;
        } else if constexpr (std::is_same_v<T, Decimal>) {
            out.kind = K::Decimal;
            out.m = value_;
        } else {
            return false;
        }
        return true;
    }

    // The value's own text form (an enumeration prints its number).
    std::string ToString() const override {
        if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            if constexpr (std::is_signed_v<U>) return TextForm::Format(static_cast<std::int64_t>(static_cast<U>(value_)));
            else return TextForm::Format(static_cast<std::uint64_t>(static_cast<U>(value_)));
        } else if constexpr (requires(const T& v) { { v.ToString() } -> std::convertible_to<std::string>; }) {
            return value_.ToString();
        } else if constexpr (requires(const T& v) { TextForm::Format(v); }) {
            return TextForm::Format(value_);
        } else {
            return Object::ToString();
        }
    }

private:
    T value_;
};

template <class T>
std::shared_ptr<Object> Box(const T& v) {
    return std::make_shared<Boxed<T>>(v);
}

// The boxed value of exactly T held by `o`, or null.
template <class T>
const T* UnboxExact(const Object* o) noexcept {
    // The key comparison is what makes the downcast below valid. It is exact: a boxed int32 is not
    // readable as int64.
    if (o == nullptr || o->BoxedTypeKey() != TypeKey<T>()) return nullptr;
    return &static_cast<const Boxed<T>*>(o)->Value();
}

// Unboxing as the platform does it: a boxed T, or a boxed enumeration whose integer base is T.
template <class T>
bool Unbox(const Object* o, T& out) noexcept {
    if (const T* v = UnboxExact<T>(o)) {
        out = *v;
        return true;
    }
    // Only plain integers get the enumeration fallback. An enumeration based on int32 unboxes as
    // int32 but not as int64, and `out` keeps its old content on failure.
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t>) {
        if (const auto* b = dynamic_cast<const BoxedBase*>(o)) {
            if (b->EnumUnderlyingKey() == TypeKey<T>()) {
                out = static_cast<T>(b->EnumValue());
                return true;
            }
        }
    }
    return false;
}

}  // namespace platform
