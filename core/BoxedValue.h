#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>

#include "core/BoxedValueKind.h"
#include "core/GenericValueConverter.h"
#include "core/ObjList.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineObject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/Array.h"
#include "platform/runtime/ArrayList.h"
#include "platform/runtime/Boxed.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/List.h"
#include "platform/runtime/MessageObject.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/String.h"
#include "platform/runtime/Type.h"

namespace core {

class ObjList;

namespace detail {
// The types that convert implicitly into and out of a BoxedValue.
template <class T>
inline constexpr bool kImplicitValue = kKindOf<T> >= 2 || std::is_same_v<T, std::string>;
template <class T>
inline constexpr bool kImplicitObject =
    std::is_same_v<T, platform::TypePtr> || std::is_same_v<T, std::shared_ptr<engine::EngineObject>> ||
    std::is_same_v<T, std::shared_ptr<engine::GameObject>> || std::is_same_v<T, std::shared_ptr<engine::Component>> ||
    std::is_same_v<T, std::shared_ptr<engine::Transform>> ||
    std::is_same_v<T, std::shared_ptr<platform::Array<std::shared_ptr<engine::Component>>>> ||
    std::is_same_v<T, std::shared_ptr<platform::List<std::shared_ptr<engine::Component>>>> ||
    std::is_same_v<T, std::shared_ptr<ObjList>> || std::is_same_v<T, std::shared_ptr<platform::ArrayList>>;
}  // namespace detail

template <class T>
concept BoxedValueImplicit = detail::kImplicitValue<T> || detail::kImplicitObject<T>;

// A tagged value of 23 kinds: an object reference, a text, a truth value, a character, eight
// integer widths, float, double, decimal, two integer vectors, three float vectors, a
// quaternion and two colours. The argument carrier of the event bus's converting path.
//
// Writers set the tag and exactly the new kind's storage: storing a value kind leaves
// ObjectVal (and the union bytes behind the kind's width) as they were, storing a reference
// kind leaves the union. Readers go by the tag first, except StringVal and the implicit
// conversions to object-like types, which look at ObjectVal whatever the tag.
class BoxedValue {
public:
    static constexpr std::int32_t c_ObjectType = 0;
    static constexpr std::int32_t c_StringType = 1;
    static constexpr std::int32_t c_BoolType = 2;
    static constexpr std::int32_t c_CharType = 3;
    static constexpr std::int32_t c_SByteType = 4;
    static constexpr std::int32_t c_ShortType = 5;
    static constexpr std::int32_t c_IntType = 6;
    static constexpr std::int32_t c_LongType = 7;
    static constexpr std::int32_t c_ByteType = 8;
    static constexpr std::int32_t c_UShortType = 9;
    static constexpr std::int32_t c_UIntType = 10;
    static constexpr std::int32_t c_ULongType = 11;
    static constexpr std::int32_t c_FloatType = 12;
    static constexpr std::int32_t c_DoubleType = 13;
    static constexpr std::int32_t c_DecimalType = 14;
    static constexpr std::int32_t c_Vector2IntType = 15;
    static constexpr std::int32_t c_Vector3IntType = 16;
    static constexpr std::int32_t c_Vector2Type = 17;
    static constexpr std::int32_t c_Vector3Type = 18;
    static constexpr std::int32_t c_Vector4Type = 19;
    static constexpr std::int32_t c_QuaternionType = 20;
    static constexpr std::int32_t c_ColorType = 21;
    static constexpr std::int32_t c_Color32Type = 22;

    // The kind tag; public and writable like ObjectVal. A tag outside 0..22 is no kind.
    std::int32_t Type = c_ObjectType;
    // The object (kind 0) or text (kind 1); may be empty.
    platform::ObjectPtr ObjectVal;

    // The all-zero value: kind object, no reference, 16 zero union bytes.
    BoxedValue() noexcept = default;

    // --- The record -----------------------------------------------------------------------

    // The kind's name ("int", "Vector3", ...), or "Unknown" for a tag outside 0..22.
    const char* GetTypeName() const noexcept;

    bool IsNullObject() const noexcept { return Type == c_ObjectType && !ObjectVal; }
    bool IsNullOrEmptyString() const noexcept;
    bool IsObject() const noexcept { return Type == c_ObjectType; }
    bool IsString() const noexcept { return Type == c_StringType; }
    bool IsBoolean() const noexcept { return Type == c_BoolType; }
    bool IsChar() const noexcept { return Type == c_CharType; }
    bool IsInteger() const noexcept { return static_cast<std::uint32_t>(Type) - 4u < 8u; }
    bool IsFloat() const noexcept { return Type == c_FloatType || static_cast<std::uint32_t>(Type) - 13u < 2u; }

    // ObjectVal when it is a text, whatever the tag; else none.
    std::shared_ptr<platform::String> StringVal() const;
    // Stores `text` (or none) in ObjectVal; tag and union stay.
    void SetStringVal(std::shared_ptr<platform::String> text) noexcept { ObjectVal = std::move(text); }
    // The text under kinds 0 and 1; else none.
    std::shared_ptr<platform::String> AsString() const;

    void SetNullObject() noexcept;
    void SetNullString() noexcept;
    void SetEmptyString() noexcept;

    // Copies `other`'s tag and exactly that kind's storage (see the class comment); a tag
    // outside 0..22 copies only the tag.
    void CopyFrom(const BoxedValue& other);

    // Copies of the shared values: kind object with no reference, and kind text with "".
    static BoxedValue NullObject();
    static BoxedValue EmptyString();

    // --- Conversions to general forms -----------------------------------------------------

    // The value's text form: "" for no reference, the object's own text form, the invariant
    // forms of numbers ("True", "2.5"), the math types' default forms; never fails.
    std::string ToString() const;
    // Kinds 0 and 1: ObjectVal as held; value kinds: a new boxed value; other tags: none.
    platform::ObjectPtr ToObject() const;
    bool ToBool() const;
    // Truncates reals toward zero (NaN, infinities, out of range: INT64_MIN); a decimal
    // beyond the int64 range raises OverflowException; a held object goes through CastTo.
    std::int64_t ToLong() const;
    char16_t ToChar() const;
    double ToDouble() const;

    // ObjectVal under kinds 0 and 1 when `t` accepts it; NullReferenceException for an empty
    // `t` when a reference is held.
    platform::ObjectPtr As(const platform::TypePtr& t) const;
    // ObjectVal under kinds 0 and 1 when it is a T (a reference type), else none.
    template <class T>
    T As() const;

    // --- Generic storing and reading ------------------------------------------------------

    // A new value made from the all-zero record by Set(v).
    template <BoxedValueType T>
    static BoxedValue From(const T& v) {
        BoxedValue b;
        b.Set(v);
        return b;
    }

    // Stores `v` under the kind its declared type T names (an enumeration as a boxed object of
    // its own type; the root object type by the object's own type).
    template <BoxedValueType T>
    void Set(const T& v);

    // Reads the value back as T, converting as the bus's converting path needs.
    template <BoxedValueType T>
    T Get() const;

    // --- Named accessors and factories ----------------------------------------------------

    // Stores `v` under the kind `t` names (unboxing or checking the object; InvalidCast or
    // NullReference failures before anything is written), any other `t` as kind object.
    void Set(const platform::TypePtr& t, const platform::ObjectPtr& v);
    void SetBool(bool v) { Set(v); }
    void SetInteger(std::int64_t v) { Set(v); }
    void SetNumber(double v) { Set(v); }
    void SetString(const std::string& v) { Set(v); }
    void SetString(const std::shared_ptr<platform::String>& v) { Set(v); }
    void SetString(std::nullptr_t) { Set(std::shared_ptr<platform::String>()); }
    void SetObject(const platform::ObjectPtr& v) { Set(v); }
    void SetVector2Int(std::int32_t x, std::int32_t y) { Set(engine::Vector2Int(x, y)); }
    void SetVector3Int(std::int32_t x, std::int32_t y, std::int32_t z) { Set(engine::Vector3Int(x, y, z)); }
    void SetVector4(float x, float y, float z, float w) { Set(engine::Vector4(x, y, z, w)); }
    void SetQuaternion(float x, float y, float z, float w) { Set(engine::Quaternion(x, y, z, w)); }
    void SetColor(float r, float g, float b, float a) { Set(engine::Color(r, g, b, a)); }
    void SetColor32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) { Set(engine::Color32(r, g, b, a)); }

    // ToObject(); `t` is not consulted.
    platform::ObjectPtr Get(const platform::TypePtr& t) const;
    bool GetBool() const { return Get<bool>(); }
    std::int64_t GetInteger() const { return Get<std::int64_t>(); }
    double GetNumber() const { return Get<double>(); }
    // The text (kind 1: the held text, none for no text; other kinds: ToString()).
    std::optional<std::string> GetString() const { return Get<std::optional<std::string>>(); }
    platform::ObjectPtr GetObject() const { return Get<platform::ObjectPtr>(); }
    // True and the components only when the tag is the kind's own; else false and zeros.
    bool GetVector2Int(std::int32_t& x, std::int32_t& y) const;
    bool GetVector3Int(std::int32_t& x, std::int32_t& y, std::int32_t& z) const;
    bool GetVector2(float& x, float& y) const;
    bool GetVector3(float& x, float& y, float& z) const;
    bool GetVector4(float& x, float& y, float& z, float& w) const;
    bool GetQuaternion(float& x, float& y, float& z, float& w) const;
    bool GetColor(float& r, float& g, float& b, float& a) const;
    bool GetColor32(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b, std::uint8_t& a) const;

    // FromObject(o); `t` is not consulted.
    static BoxedValue From(const platform::TypePtr& t, const platform::ObjectPtr& o);
    static BoxedValue FromBool(bool v) { return From(v); }
    static BoxedValue FromInteger(std::int64_t v) { return From(v); }
    static BoxedValue FromNumber(double v) { return From(v); }
    static BoxedValue FromString(const std::string& v) { return From(v); }
    static BoxedValue FromString(const std::shared_ptr<platform::String>& v) { return From(v); }
    static BoxedValue FromString(std::nullptr_t) { return From(std::shared_ptr<platform::String>()); }
    static BoxedValue FromObject(const platform::ObjectPtr& v) { return From(v); }

    // --- Implicit conversions -------------------------------------------------------------

    // Into a BoxedValue: From under the type's own static type (engine objects as the root
    // object type).
    template <BoxedValueImplicit T>
    BoxedValue(const T& v) : BoxedValue(Wrap(v)) {}  // NOLINT(google-explicit-constructor)

    // Out of a BoxedValue: Get<T>() for text and the value types; for the object-like types a
    // type test of ObjectVal whatever the tag.
    template <BoxedValueImplicit T>
    operator T() const {  // NOLINT(google-explicit-constructor)
        if constexpr (detail::kImplicitValue<T>) {
            return Get<T>();
        } else {
            return std::dynamic_pointer_cast<typename T::element_type>(ObjectVal);
        }
    }

    // The raw union bytes, for inspection in tests and diagnostics.
    const std::byte* UnionBytes() const noexcept { return Union.Bytes; }

private:
    friend class GenericValueConverter;

    // The storage of kinds 2..22; every member starts at the first byte. Access goes through
    // memcpy of exactly the kind's width, so bytes behind it keep their former contents.
    union UnionValue {
        UnionValue() noexcept : Bytes{} {}
        std::byte Bytes[16];
        std::uint8_t BoolVal;
        char16_t CharVal;
        std::int8_t SByteVal;
        std::int16_t ShortVal;
        std::int32_t IntVal;
        std::int64_t LongVal;
        std::uint8_t ByteVal;
        std::uint16_t UShortVal;
        std::uint32_t UIntVal;
        std::uint64_t ULongVal;
        float FloatVal;
        double DoubleVal;
        platform::Decimal DecimalVal;
        engine::Vector2Int Vector2IntVal;
        engine::Vector3Int Vector3IntVal;
        engine::Vector2 Vector2Val;
        engine::Vector3 Vector3Val;
        engine::Vector4 Vector4Val;
        engine::Quaternion QuaternionVal;
        engine::Color ColorVal;
        engine::Color32 Color32Val;
    };

    template <class K>
    K ReadUnion() const noexcept {
        if constexpr (std::is_same_v<K, bool>) {
            return std::to_integer<std::uint8_t>(Union.Bytes[0]) != 0;
        } else {
            K v;
            std::memcpy(static_cast<void*>(&v), Union.Bytes, sizeof(K));
            return v;
        }
    }

    template <class K>
    void WriteUnion(const K& v) noexcept {
        if constexpr (std::is_same_v<K, bool>) {
            Union.Bytes[0] = std::byte{static_cast<std::uint8_t>(v ? 1 : 0)};
        } else {
            std::memcpy(Union.Bytes, static_cast<const void*>(&v), sizeof(K));
        }
    }

    // ToLong and ToDouble with the integer kinds handled inline: the bus's converting path
    // reads published ints as longs and doubles all the time.
    std::int64_t LongForm() const {
        switch (Type) {
            case c_SByteType: return ReadUnion<std::int8_t>();
            case c_ShortType: return ReadUnion<std::int16_t>();
            case c_IntType: return ReadUnion<std::int32_t>();
            case c_LongType: return ReadUnion<std::int64_t>();
            case c_ByteType: return ReadUnion<std::uint8_t>();
            case c_UShortType: return ReadUnion<std::uint16_t>();
            case c_UIntType: return ReadUnion<std::uint32_t>();
            default: return ToLong();
        }
    }
    double DoubleForm() const {
        switch (Type) {
            case c_ShortType: return ReadUnion<std::int16_t>();
            case c_IntType: return ReadUnion<std::int32_t>();
            case c_LongType: return static_cast<double>(ReadUnion<std::int64_t>());
            case c_FloatType: return static_cast<double>(ReadUnion<float>());
            default: return ToDouble();
        }
    }

    template <class T>
    static BoxedValue Wrap(const T& v) {
        if constexpr (std::is_base_of_v<engine::EngineObject, typename detail::SharedTarget<T>::type>) {
            return From(std::static_pointer_cast<platform::Object>(v));
        } else {
            return From(v);
        }
    }

    // The object path of storing: the kind chosen by the object's own type.
    void SetObjectPath(const platform::ObjectPtr& v);
    // Storing under a reference type other than the root object: an object whose own type is
    // a boxed value kind gets that kind with its fallback value (the converter does not unbox).
    void SetListedFallback(std::int32_t kind);
    std::int32_t ListedKindOf(const platform::Object& o) const noexcept;

    UnionValue Union;
};

static_assert(sizeof(platform::Decimal) == 16 && sizeof(engine::Vector3Int) == 12 && sizeof(engine::Vector3) == 12 &&
              sizeof(engine::Quaternion) == 16 && sizeof(engine::Color) == 16 && sizeof(engine::Color32) == 4 &&
              sizeof(engine::Vector2Int) == 8 && sizeof(engine::Vector2) == 8 && sizeof(engine::Vector4) == 16);

inline std::ostream& operator<<(std::ostream& os, const BoxedValue& v) { return os << v.GetTypeName() << ':' << v.ToString(); }

// Kind tag reported for a boxed BoxedValue by the own-type lookup.
inline constexpr std::int32_t kBoxedVariantKind = 23;

// --- Template definitions ----------------------------------------------------------------

template <BoxedValueType T>
void BoxedValue::Set(const T& v) {
    constexpr BoxedCategory cat = kCategoryOf<T>;
    if constexpr (cat == BoxedCategory::Variant) {
        CopyFrom(GenericValueConverter::ToBoxedValue(v));
    } else if constexpr (cat == BoxedCategory::Value) {
        WriteUnion<T>(GenericValueConverter::ToKind(v));
        Type = kKindOf<T>;
    } else if constexpr (cat == BoxedCategory::Enum) {
        ObjectVal = platform::Box(v);
        Type = c_ObjectType;
    } else if constexpr (cat == BoxedCategory::Text) {
        ObjectVal = GenericValueConverter::ToString(v);
        Type = c_StringType;
    } else if constexpr (cat == BoxedCategory::Object) {
        SetObjectPath(v);
    } else if constexpr (cat == BoxedCategory::Reference) {
        using X = typename detail::SharedTarget<T>::type;
        if (v) {
            // Only a base of the boxed values can hold one of the listed kinds.
            if constexpr (std::is_base_of_v<X, platform::BoxedBase> || std::is_base_of_v<platform::BoxedBase, X>) {
                const std::int32_t k = ListedKindOf(*v);
                if (k >= c_BoolType) {
                    SetListedFallback(k);
                    return;
                }
            }
        }
        ObjectVal = v;
        Type = c_ObjectType;
    } else {
        static_assert(cat == BoxedCategory::Message);
        ObjectVal = v ? platform::MessageObject::Wrap(v) : nullptr;
        Type = c_ObjectType;
    }
}

template <BoxedValueType T>
T BoxedValue::Get() const {
    constexpr BoxedCategory cat = kCategoryOf<T>;
    if constexpr (cat == BoxedCategory::Object) {
        return ToObject();
    } else if constexpr (cat == BoxedCategory::Variant) {
        return *this;
    } else {
        if (Type == c_StringType) {
            if constexpr (cat == BoxedCategory::Text) return GenericValueConverter::From<T>(StringVal());
            else return GenericValueConverter::CastTo<T>(ObjectVal);
        }
        if constexpr (cat == BoxedCategory::Value) {
            constexpr std::int32_t kind = kKindOf<T>;
            if (Type == kind) return GenericValueConverter::From<T>(ReadUnion<T>());
            if constexpr (kind <= c_DecimalType) {
                if constexpr (std::is_same_v<T, bool>) return LongForm() != 0;
                else if constexpr (std::is_same_v<T, char16_t>) return static_cast<char16_t>(static_cast<std::uint64_t>(LongForm()) & 0xFFFFu);
                else if constexpr (std::is_integral_v<T>) return static_cast<T>(LongForm());  // keeps the low bits
                else if constexpr (std::is_same_v<T, float>) return platform::Numeric::ToSingle(DoubleForm());
                else if constexpr (std::is_same_v<T, double>) return DoubleForm();
                else return platform::Decimal::FromDouble(DoubleForm());
            } else {
                // Vectors, quaternion, colours: only a boxed value of exactly T held as an object.
                if (Type == c_ObjectType) {
                    if (const T* p = platform::UnboxExact<T>(ObjectVal.get())) return *p;
                }
                return T{};
            }
        } else if constexpr (cat == BoxedCategory::Text) {
            return GenericValueConverter::TextAs<T>(ToString());
        } else if constexpr (cat == BoxedCategory::Enum) {
            if (Type == c_ObjectType) return GenericValueConverter::CastTo<T>(ObjectVal);
            return T{};
        } else if constexpr (cat == BoxedCategory::Reference) {
            using X = typename detail::SharedTarget<T>::type;
            if (Type == c_ObjectType) return std::dynamic_pointer_cast<X>(ObjectVal);
            if constexpr (std::is_base_of_v<X, platform::BoxedBase> || std::is_base_of_v<platform::BoxedBase, X>) {
                // A value kind read as a base of the boxed values: the new boxed value.
                return std::dynamic_pointer_cast<X>(ToObject());
            }
            return nullptr;
        } else {
            if (Type == c_ObjectType) return GenericValueConverter::CastTo<T>(ObjectVal);
            return nullptr;
        }
    }
}

template <class T>
T BoxedValue::As() const {
    constexpr BoxedCategory cat = kCategoryOf<T>;
    static_assert(cat == BoxedCategory::Object || cat == BoxedCategory::Reference || cat == BoxedCategory::Message ||
                      std::is_same_v<T, std::shared_ptr<platform::String>>,
                  "As is for reference types");
    if (Type != c_ObjectType && Type != c_StringType) return nullptr;
    if constexpr (cat == BoxedCategory::Object) {
        return ObjectVal;
    } else if constexpr (cat == BoxedCategory::Text) {
        return platform::IsText(ObjectVal.get()) ? std::static_pointer_cast<platform::String>(ObjectVal) : nullptr;
    } else if constexpr (cat == BoxedCategory::Reference) {
        return std::dynamic_pointer_cast<typename detail::SharedTarget<T>::type>(ObjectVal);
    } else {
        return GenericValueConverter::CastTo<T>(ObjectVal);
    }
}

// GenericValueConverter members that need BoxedValue complete.

template <class T>
BoxedValue GenericValueConverter::ToBoxedValue(const T& v) {
    if constexpr (std::is_same_v<T, BoxedValue>) return v;
    else return BoxedValue::NullObject();
}

template <class T>
T GenericValueConverter::CastTo(const platform::ObjectPtr& obj) {
    constexpr BoxedCategory cat = kCategoryOf<T>;
    static_assert(cat != BoxedCategory::Unsupported);
    if constexpr (cat == BoxedCategory::Object) {
        return obj;
    } else if constexpr (cat == BoxedCategory::Variant) {
        if (const BoxedValue* p = platform::UnboxExact<BoxedValue>(obj.get())) return *p;
        return BoxedValue();
    } else if constexpr (cat == BoxedCategory::Enum) {
        // The general conversion knows no enumeration target.
        if (const T* p = platform::UnboxExact<T>(obj.get())) return *p;
        return T{};
    } else if constexpr (cat == BoxedCategory::Reference) {
        return std::dynamic_pointer_cast<typename detail::SharedTarget<T>::type>(obj);
    } else if constexpr (cat == BoxedCategory::Message) {
        const auto* held = platform::MessageObject::HeldBy(obj.get());
        if (held == nullptr) return nullptr;
        return std::dynamic_pointer_cast<typename detail::SharedTarget<T>::type>(*held);
    } else if constexpr (cat == BoxedCategory::Text) {
        std::shared_ptr<platform::String> text;
        if (platform::Convert::To(obj, text) != platform::ConvertStatus::Ok) text = nullptr;
        return TextAs<T>(text);
    } else {
        if (const T* p = platform::UnboxExact<T>(obj.get())) return *p;
        if constexpr (kKindOf<T> <= BoxedValue::c_DecimalType) {
            T out{};
            const platform::ConvertStatus s = platform::Convert::To(obj.get(), out);
            if (s == platform::ConvertStatus::Ok) return out;
            if (s == platform::ConvertStatus::Overflow) {
                // Retry on the text form, unprotected: its failure reaches the caller.
                const auto text = platform::String::Make(obj->ToString());
                T again{};
                platform::Convert::Throw(platform::Convert::To(text.get(), again));
                return again;
            }
            return T{};
        } else {
            return T{};
        }
    }
}

}  // namespace core
