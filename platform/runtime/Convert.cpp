/*
 * Converts boxed values and texts to a requested type in two steps. SourceOf first reduces the
 * object to a tagged PrimitiveValue; each target then switches on that tag and either writes its
 * result or reports a status. Integer targets share ToInteger and the two real ones share ToReal,
 * while text sources are handed to TextParser. Failures travel as ConvertStatus values, and Throw
 * turns a status into an exception for callers that want one.
 */
#include "platform/runtime/Convert.h"

#include <cmath>
#include <type_traits>
#include <utility>

#include "platform/runtime/Boxed.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/TextForm.h"
#include "platform/runtime/TextParser.h"

namespace platform {
namespace {

using K = PrimitiveValue::Kind;

// Format leaves the switch and shares the final return, so a status outside the listed ones would
// also count as a format failure.
ConvertStatus FromParse(ParseStatus s) {
    switch (s) {
        case ParseStatus::Ok: return ConvertStatus::Ok;
        case ParseStatus::Overflow: return ConvertStatus::Overflow;
        case ParseStatus::Format: break;
    }
    return ConvertStatus::Format;
}

// The range test has to come before the cast, which would otherwise silently wrap: 300 for uint8_t
// gives Overflow and leaves `out` alone instead of storing 44.
template <class I, class V>
ConvertStatus Ranged(V v, I& out) {
    if (!Numeric::InRange<I>(v)) return ConvertStatus::Overflow;
    out = static_cast<I>(v);
    return ConvertStatus::Ok;
}

template <class I>
ConvertStatus ToInteger(const PrimitiveValue& p, I& out) {
    switch (p.kind) {
        case K::Bool: out = p.b ? 1 : 0; return ConvertStatus::Ok;
        // A char converts by its code unit: U+20AC is 8364, which fits int16 but overflows int8.
        case K::Char: return Ranged(static_cast<std::uint32_t>(p.c), out);
        case K::Signed: return Ranged(p.i, out);
        case K::Unsigned: return Ranged(p.u, out);
        // Widening float to double is exact, so rounding sees the same number the float held.
        case K::Single:
            return Numeric::TryRoundToInteger(static_cast<double>(p.f), out) ? ConvertStatus::Ok : ConvertStatus::Overflow;
        case K::Double:
            return Numeric::TryRoundToInteger(p.d, out) ? ConvertStatus::Ok : ConvertStatus::Overflow;
        case K::Decimal: {
            // Rounding returns scale 0, so the three mantissa words now form the integer itself. A
            // non-zero high word means at least 2^64, beyond any target.
            const Decimal r = p.m.RoundHalfEven();
            if (r.Hi() != 0) return ConvertStatus::Overflow;
            const std::uint64_t mag = (static_cast<std::uint64_t>(r.Mid()) << 32) | r.Lo();
            // A small negative such as -0.4 has become 0 by now and goes this way, so it converts
            // even to unsigned targets.
            if (!r.IsNegative() || mag == 0) return Ranged(mag, out);
            if (mag > 9223372036854775808ull) return ConvertStatus::Overflow;
            // The magnitude 2^63 has no positive int64 counterpart to negate, so it is mapped to
            // INT64_MIN directly. Other negatives are negated and range-checked: -1 for uint8_t
            // ends as Overflow.
            const std::int64_t neg = mag == 9223372036854775808ull ? INT64_MIN : -static_cast<std::int64_t>(mag);
            return Ranged(neg, out);
        }
        case K::Text: return FromParse(TextParser::ParseInteger(*p.text, out));
        case K::None: break;
    }
    return ConvertStatus::InvalidCast;
}

template <class F>
ConvertStatus ToReal(const PrimitiveValue& p, F& out) {
    switch (p.kind) {
        case K::Bool: out = p.b ? F(1) : F(0); return ConvertStatus::Ok;
        case K::Signed: out = static_cast<F>(p.i); return ConvertStatus::Ok;
        case K::Unsigned: out = static_cast<F>(p.u); return ConvertStatus::Ok;
        case K::Single: out = static_cast<F>(p.f); return ConvertStatus::Ok;
        case K::Double: {
            const F v = static_cast<F>(p.d);
            // Only a finite double that turns infinite in the narrower type is an overflow, such
            // as 1e39 to float. Infinities and NaN in the source pass through as they are.
            if (std::isinf(v) && !std::isinf(p.d)) return ConvertStatus::Overflow;
            out = v;
            return ConvertStatus::Ok;
        }
        case K::Decimal: out = static_cast<F>(p.m.ToDouble()); return ConvertStatus::Ok;
        case K::Text:
            if constexpr (std::is_same_v<F, float>) return FromParse(TextParser::ParseSingle(*p.text, out));
            else return FromParse(TextParser::ParseDouble(*p.text, out));
        case K::Char:
        case K::None: break;
    }
    return ConvertStatus::InvalidCast;
}

}  // namespace

// Null, unboxed objects and types without a primitive form all yield the default PrimitiveValue.
// For a text, the result points into the String held by `o`, so it must not outlive that object.
PrimitiveValue Convert::SourceOf(const Object* o) noexcept {
    PrimitiveValue p;
    if (o == nullptr) return p;
    const void* key = o->BoxedTypeKey();
    if (key == nullptr) return p;
    if (key == TypeKey<String>()) {
        p.kind = K::Text;
        p.text = &static_cast<const String*>(o)->Value();
        return p;
    }
    if (const auto* b = dynamic_cast<const BoxedBase*>(o)) b->GetPrimitive(p);
    return p;
}

// Any non-zero number is true, including NaN, because NaN compares unequal to 0; negative zero is
// false.
ConvertStatus Convert::To(const Object* o, bool& out) {
    const PrimitiveValue p = SourceOf(o);
    switch (p.kind) {
        case K::Bool: out = p.b; return ConvertStatus::Ok;
        case K::Signed: out = p.i != 0; return ConvertStatus::Ok;
        case K::Unsigned: out = p.u != 0; return ConvertStatus::Ok;
        case K::Single: out = p.f != 0; return ConvertStatus::Ok;
        case K::Double: out = p.d != 0; return ConvertStatus::Ok;
        case K::Decimal: out = !p.m.IsZero(); return ConvertStatus::Ok;
        case K::Text: return FromParse(TextParser::ParseBool(*p.text, out));
        case K::Char:
        case K::None: break;
    }
    return ConvertStatus::InvalidCast;
}

// Integers are taken as code units after a range check: 65 gives 'A', -1 gives Overflow. Bool,
// real and decimal sources reach the default branch.
ConvertStatus Convert::To(const Object* o, char16_t& out) {
    const PrimitiveValue p = SourceOf(o);
    switch (p.kind) {
        case K::Char: out = p.c; return ConvertStatus::Ok;
        case K::Signed: return Ranged(p.i, out);
        case K::Unsigned: return Ranged(p.u, out);
        case K::Text: return FromParse(TextParser::ParseChar(*p.text, out));
        default: break;
    }
    return ConvertStatus::InvalidCast;
}

// The integer overloads differ only in the type deduced from `out`, which sets the range that
// ToInteger checks against.
ConvertStatus Convert::To(const Object* o, std::int8_t& out) { return ToInteger(SourceOf(o), out); }
ConvertStatus Convert::To(const Object* o, std::int16_t& out) { return ToInteger(SourceOf(o), out); }
ConvertStatus Convert::To(const Object* o, std::int32_t& out) { return ToInteger(SourceOf(o), out); }
ConvertStatus Convert::To(const Object* o, std::int64_t& out) { return ToInteger(SourceOf(o), out); }
ConvertStatus Convert::To(const Object* o, std::uint8_t& out) { return ToInteger(SourceOf(o), out); }
ConvertStatus Convert::To(const Object* o, std::uint16_t& out) { return ToInteger(SourceOf(o), out); }
ConvertStatus Convert::To(const Object* o, std::uint32_t& out) { return ToInteger(SourceOf(o), out); }
ConvertStatus Convert::To(const Object* o, std::uint64_t& out) { return ToInteger(SourceOf(o), out); }
ConvertStatus Convert::To(const Object* o, float& out) { return ToReal(SourceOf(o), out); }
ConvertStatus Convert::To(const Object* o, double& out) { return ToReal(SourceOf(o), out); }

ConvertStatus Convert::To(const Object* o, Decimal& out) {
    const PrimitiveValue p = SourceOf(o);
    // Decimal::FromFloat and FromDouble throw for NaN, infinities and magnitudes beyond the
    // decimal range. Catching that here keeps the status form uniform, and `out` is unchanged
    // because the throw comes before the assignment.
    try {
        switch (p.kind) {
            case K::Bool: out = Decimal(p.b ? 1 : 0); return ConvertStatus::Ok;
            case K::Signed: out = Decimal(p.i); return ConvertStatus::Ok;
            case K::Unsigned: out = Decimal(p.u); return ConvertStatus::Ok;
            // Float has its own factory because it keeps 7 significant digits: 0.1f becomes 0.1,
            // whereas going through double would expose digits of the float's binary error.
            case K::Single: out = Decimal::FromFloat(p.f); return ConvertStatus::Ok;
            case K::Double: out = Decimal::FromDouble(p.d); return ConvertStatus::Ok;
            case K::Decimal: out = p.m; return ConvertStatus::Ok;
            case K::Text: return FromParse(TextParser::ParseDecimal(*p.text, out));
            case K::Char:
            case K::None: break;
        }
    } catch (const OverflowException&) {
        return ConvertStatus::Overflow;
    }
    return ConvertStatus::InvalidCast;
}

// Takes the shared pointer rather than a raw one because a text source is returned as the same
// object, sharing ownership.
ConvertStatus Convert::To(const ObjectPtr& o, std::shared_ptr<String>& out) {
    if (!o) {
        out = nullptr;
        return ConvertStatus::Ok;
    }
    const PrimitiveValue p = SourceOf(o.get());
    switch (p.kind) {
        // The cast needs no run-time check: SourceOf reports Text only when the type key is that
        // of String.
        case K::Text: out = std::static_pointer_cast<String>(o); return ConvertStatus::Ok;
        case K::Bool: out = String::Make(TextForm::Format(p.b)); return ConvertStatus::Ok;
        case K::Char: out = String::Make(TextForm::Format(p.c)); return ConvertStatus::Ok;
        case K::Signed: out = String::Make(TextForm::Format(p.i)); return ConvertStatus::Ok;
        case K::Unsigned: out = String::Make(TextForm::Format(p.u)); return ConvertStatus::Ok;
        case K::Single: out = String::Make(TextForm::Format(p.f)); return ConvertStatus::Ok;
        case K::Double: out = String::Make(TextForm::Format(p.d)); return ConvertStatus::Ok;
        case K::Decimal: out = String::Make(p.m.ToString()); return ConvertStatus::Ok;
        case K::None: break;
    }
    return ConvertStatus::InvalidCast;
}

// Ok returns quietly, which lets ChangeType call this unconditionally after each conversion.
void Convert::Throw(ConvertStatus s) {
    switch (s) {
        case ConvertStatus::Ok: return;
        case ConvertStatus::Overflow: throw OverflowException();
        case ConvertStatus::Format: throw FormatException();
        case ConvertStatus::InvalidCast: throw InvalidCastException();
    }
}

}  // namespace platform
