#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/Decimal.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/PrimitiveValue.h"
#include "platform/runtime/String.h"

namespace platform {

enum class ConvertStatus { Ok, Overflow, Format, InvalidCast };

// The platform's general conversion between primitive types and text. Sources: boxed bool,
// char, the integers, float, double, decimal, boxed enumerations (as their number) and texts.
// Targets: the same types and text. Invariant culture throughout. A real number or decimal
// becomes an integer rounded to nearest, ties to even; a value beyond the target's range
// (for float, a finite value whose single-precision value would be infinite) is an overflow;
// a text that does not spell a value of the target is a format failure; char does not convert
// to or from bool, float, double or decimal, and any other source or target is an invalid
// cast. No object converts to no text, and is an invalid cast for the value targets.
class Convert {
public:
    static PrimitiveValue SourceOf(const Object* o) noexcept;

    // Status forms: `out` is written only on Ok.
    static ConvertStatus To(const Object* o, bool& out);
    static ConvertStatus To(const Object* o, char16_t& out);
    static ConvertStatus To(const Object* o, std::int8_t& out);
    static ConvertStatus To(const Object* o, std::int16_t& out);
    static ConvertStatus To(const Object* o, std::int32_t& out);
    static ConvertStatus To(const Object* o, std::int64_t& out);
    static ConvertStatus To(const Object* o, std::uint8_t& out);
    static ConvertStatus To(const Object* o, std::uint16_t& out);
    static ConvertStatus To(const Object* o, std::uint32_t& out);
    static ConvertStatus To(const Object* o, std::uint64_t& out);
    static ConvertStatus To(const Object* o, float& out);
    static ConvertStatus To(const Object* o, double& out);
    static ConvertStatus To(const Object* o, Decimal& out);
    // A text source gives the same text object; no object gives no text.
    static ConvertStatus To(const ObjectPtr& o, std::shared_ptr<String>& out);

    // Throwing form: OverflowException, FormatException or InvalidCastException.
    template <class T>
    static T ChangeType(const ObjectPtr& o) {
        T out{};
        ConvertStatus s;
        if constexpr (std::is_same_v<T, std::shared_ptr<String>>) s = To(o, out);
        else s = To(o.get(), out);
        Throw(s);
        return out;
    }

    // Raises the failure a status stands for; nothing for Ok.
    static void Throw(ConvertStatus s);
};

}  // namespace platform
