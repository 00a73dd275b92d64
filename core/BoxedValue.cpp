/*
 * Holds one value of a run-time kind and converts it to and from objects, text, numbers and vector
 * components. The tag in Type says where the value lies: kinds 2 to 22 are raw bytes in Union,
 * objects and strings are a reference in ObjectVal. On the way in, a type key is looked up to find
 * the tag; on the way out, WithKind turns the tag back into a static type, so that one generic
 * lambda serves all value kinds. A read is meaningful only for the field the tag names, so payload
 * and Type have to change together.
 */
#include "core/BoxedValue.h"

#include <utility>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/TextForm.h"
#include "platform/runtime/TextParser.h"
#include "platform/runtime/TypeKey.h"

namespace core {
namespace {

using platform::TypeKey;

// Indexed by tag, like kWidths and kKindKeys below. A new kind needs its entry at the same index
// in all three, a case in WithKind, and the bound in GetTypeName raised.
constexpr const char* kTypeNames[] = {
    "object", "string", "bool",  "char",  "sbyte",  "short",      "int",        "long",
    "byte",   "ushort", "uint",  "ulong", "float",  "double",     "decimal",    "Vector2Int",
    "Vector3Int", "Vector2", "Vector3", "Vector4", "Quaternion", "Color", "Color32",
};

// Union bytes occupied by kinds 2..22 (index = tag).
constexpr std::size_t kWidths[] = {0, 0, 1, 2, 1, 2, 4, 8, 1, 2, 4, 8, 4, 8, 16, 8, 12, 8, 12, 16, 16, 16, 4};

// Own-type keys of the 22 listed kinds (index = tag; 0 unused) and of a boxed BoxedValue.
constexpr const void* kKindKeys[] = {
    nullptr,
    TypeKey<platform::String>(),
    TypeKey<bool>(),
    TypeKey<char16_t>(),
    TypeKey<std::int8_t>(),
    TypeKey<std::int16_t>(),
    TypeKey<std::int32_t>(),
    TypeKey<std::int64_t>(),
    TypeKey<std::uint8_t>(),
    TypeKey<std::uint16_t>(),
    TypeKey<std::uint32_t>(),
    TypeKey<std::uint64_t>(),
    TypeKey<float>(),
    TypeKey<double>(),
    TypeKey<platform::Decimal>(),
    TypeKey<engine::Vector2Int>(),
    TypeKey<engine::Vector3Int>(),
    TypeKey<engine::Vector2>(),
    TypeKey<engine::Vector3>(),
    TypeKey<engine::Vector4>(),
    TypeKey<engine::Quaternion>(),
    TypeKey<engine::Color>(),
    TypeKey<engine::Color32>(),
    TypeKey<BoxedValue>(),
};

// Finds the tag by the address of the type key. Index 0 is left out because it has no key; -1
// means the type is not listed, which Set and SetObjectPath store as a plain object.
std::int32_t KindOfKey(const void* key) noexcept {
    if (key == nullptr) return -1;
    for (std::int32_t k = 1; k <= kBoxedVariantKind; ++k) {
        if (kKindKeys[k] == key) return k;
    }
    return -1;
}

// Carries a type and no value: a generic lambda gets K back through decltype(tag)::type.
template <class K> struct Tag { using type = K; };

// Calls f(Tag<K>{}) with K the type of value kind `kind` (2..22).
template <class F>
decltype(auto) WithKind(std::int32_t kind, F&& f) {
    // Callers check IsValueKind first, since the default case takes any other number for Color32.
    // The callable must return the same type for each K, because decltype(auto) deduces a single
    // return type from all the cases.
    switch (kind) {
        case BoxedValue::c_BoolType: return f(Tag<bool>{});
        case BoxedValue::c_CharType: return f(Tag<char16_t>{});
        case BoxedValue::c_SByteType: return f(Tag<std::int8_t>{});
        case BoxedValue::c_ShortType: return f(Tag<std::int16_t>{});
        case BoxedValue::c_IntType: return f(Tag<std::int32_t>{});
        case BoxedValue::c_LongType: return f(Tag<std::int64_t>{});
        case BoxedValue::c_ByteType: return f(Tag<std::uint8_t>{});
        case BoxedValue::c_UShortType: return f(Tag<std::uint16_t>{});
        case BoxedValue::c_UIntType: return f(Tag<std::uint32_t>{});
        case BoxedValue::c_ULongType: return f(Tag<std::uint64_t>{});
        case BoxedValue::c_FloatType: return f(Tag<float>{});
        case BoxedValue::c_DoubleType: return f(Tag<double>{});
        case BoxedValue::c_DecimalType: return f(Tag<platform::Decimal>{});
        case BoxedValue::c_Vector2IntType: return f(Tag<engine::Vector2Int>{});
        case BoxedValue::c_Vector3IntType: return f(Tag<engine::Vector3Int>{});
        case BoxedValue::c_Vector2Type: return f(Tag<engine::Vector2>{});
        case BoxedValue::c_Vector3Type: return f(Tag<engine::Vector3>{});
        case BoxedValue::c_Vector4Type: return f(Tag<engine::Vector4>{});
        case BoxedValue::c_QuaternionType: return f(Tag<engine::Quaternion>{});
        case BoxedValue::c_ColorType: return f(Tag<engine::Color>{});
        default: return f(Tag<engine::Color32>{});
    }
}

// One range check is enough only while the value kinds stay contiguous from bool to Color32.
bool IsValueKind(std::int32_t t) noexcept { return t >= BoxedValue::c_BoolType && t <= BoxedValue::c_Color32Type; }

// The storing family's fallback of kind K (a value whose declared type is not K).
template <class K>
K StoreFallback() {
    return K{};
}
// These three kinds take their fallback from the converter, given 0, instead of from K{}.
template <> engine::Quaternion StoreFallback<engine::Quaternion>() { return GenericValueConverter::ToQuaternion(0); }
template <> engine::Color StoreFallback<engine::Color>() { return GenericValueConverter::ToColor(0); }
template <> engine::Color32 StoreFallback<engine::Color32>() { return GenericValueConverter::ToColor32(0); }

}  // namespace

const char* BoxedValue::GetTypeName() const noexcept {
    // The cast makes a negative tag huge (-1 becomes 4294967295), so one comparison turns away
    // both ends and the table is not read out of bounds.
    const auto t = static_cast<std::uint32_t>(Type);
    return t > 22u ? "Unknown" : kTypeNames[t];
}

bool BoxedValue::IsNullOrEmptyString() const noexcept {
    // An object kind is never empty here, even if it holds a text; a string kind whose payload is
    // not a text counts as empty.
    if (Type != c_StringType) return false;
    if (!platform::IsText(ObjectVal.get())) return true;
    return static_cast<const platform::String*>(ObjectVal.get())->Empty();
}

std::shared_ptr<platform::String> BoxedValue::StringVal() const {
    // Looks at the payload alone and not at Type; AsString adds the check of the kind. The pointer
    // returned shares ownership of the text held here.
    if (!platform::IsText(ObjectVal.get())) return nullptr;
    return std::static_pointer_cast<platform::String>(ObjectVal);
}

std::shared_ptr<platform::String> BoxedValue::AsString() const {
    if (Type != c_ObjectType && Type != c_StringType) return nullptr;
    return StringVal();
}

void BoxedValue::SetNullObject() noexcept {
    Type = c_ObjectType;
    ObjectVal = nullptr;
}

void BoxedValue::SetNullString() noexcept {
    Type = c_StringType;
    ObjectVal = nullptr;
}

void BoxedValue::SetEmptyString() noexcept {
    Type = c_StringType;
    ObjectVal = platform::String::EmptyText();
}

// Copies only the payload that the source's kind uses and leaves the other field as it was. For a
// tag outside the known kinds only the tag is taken over.
void BoxedValue::CopyFrom(const BoxedValue& other) {
    const std::int32_t t = other.Type;
    if (t == c_ObjectType) {
        ObjectVal = other.ObjectVal;
    } else if (t == c_StringType) {
        // Keeps the rule that a string kind holds a text or null: any other payload is dropped.
        ObjectVal = platform::IsText(other.ObjectVal.get()) ? other.ObjectVal : nullptr;
    } else if (t == c_BoolType) {
        // Only the lowest bit counts, so the byte becomes 0 or 1 (3 gives 1, 2 gives 0). Other bit
        // patterns are not valid for a C++ bool.
        Union.Bytes[0] = other.Union.Bytes[0] & std::byte{1};
    } else if (IsValueKind(t)) {
        // Moves just the bytes of the kind, 12 for a Vector3. memmove allows the source and the
        // target to be the same record.
        std::memmove(Union.Bytes, other.Union.Bytes, kWidths[t]);
    }
    Type = t;
}

BoxedValue BoxedValue::NullObject() {
    // Built once, on the first call, and returned by value, so a caller that changes its result
    // does not change the shared one.
    static const BoxedValue shared = [] {
        BoxedValue v;
        v.Set(platform::ObjectPtr());
        return v;
    }();
    return shared;
}

BoxedValue BoxedValue::EmptyString() {
    static const BoxedValue shared = [] {
        BoxedValue v;
        v.Set(std::string());
        return v;
    }();
    return shared;
}

// Gives an empty string for a null object, a string kind without a text and an unknown tag, so the
// result alone does not tell these from an empty text.
std::string BoxedValue::ToString() const {
    switch (Type) {
        case c_ObjectType: return ObjectVal ? ObjectVal->ToString() : std::string();
        case c_StringType: return platform::IsText(ObjectVal.get()) ? static_cast<const platform::String*>(ObjectVal.get())->Value() : std::string();
        default: break;
    }
    if (!IsValueKind(Type)) return std::string();
    return WithKind(Type, [this](auto tag) -> std::string {
        using K = typename decltype(tag)::type;
        const K v = ReadUnion<K>();
        // bool and char16_t are arithmetic types too and go through TextForm; decimal, the
        // vectors, Quaternion and the colours format themselves.
        if constexpr (std::is_arithmetic_v<K>) return platform::TextForm::Format(v);
        else return v.ToString();
    });
}

platform::ObjectPtr BoxedValue::ToObject() const {
    // The reference held is returned as it is, so the caller shares the object with this record.
    // Value kinds are boxed from the union instead.
    if (Type == c_ObjectType || Type == c_StringType) return ObjectVal;
    if (!IsValueKind(Type)) return nullptr;
    return WithKind(Type, [this](auto tag) -> platform::ObjectPtr {
        using K = typename decltype(tag)::type;
        return platform::Box(ReadUnion<K>());
    });
}

// Kinds other than bool go through ToLong, so a fraction is cut off first: a float of 0.5 becomes
// 0 and gives false, 1.5 gives true.
bool BoxedValue::ToBool() const {
    if (Type == c_BoolType) return ReadUnion<bool>();
    return ToLong() != 0;
}

// Gives 0 for whatever has no number: a null object, a text that does not parse, a vector or
// colour, an unknown tag. An object that is not null is left to CastTo.
std::int64_t BoxedValue::ToLong() const {
    switch (Type) {
        case c_ObjectType: return ObjectVal ? GenericValueConverter::CastTo<std::int64_t>(ObjectVal) : 0;
        case c_StringType: {
            std::int64_t v = 0;
            if (!platform::IsText(ObjectVal.get())) return 0;
            return platform::TextParser::TryParseInt64(static_cast<const platform::String*>(ObjectVal.get())->Value(), v) ? v : 0;
        }
        case c_BoolType: return ReadUnion<bool>() ? 1 : 0;
        case c_CharType: return ReadUnion<char16_t>();
        case c_SByteType: return ReadUnion<std::int8_t>();
        case c_ShortType: return ReadUnion<std::int16_t>();
        case c_IntType: return ReadUnion<std::int32_t>();
        case c_LongType: return ReadUnion<std::int64_t>();
        case c_ByteType: return ReadUnion<std::uint8_t>();
        case c_UShortType: return ReadUnion<std::uint16_t>();
        case c_UIntType: return ReadUnion<std::uint32_t>();
        // Values above the signed range wrap: 18446744073709551615 comes out as -1.
        case c_ULongType: return static_cast<std::int64_t>(ReadUnion<std::uint64_t>());
        case c_FloatType: return platform::Numeric::TruncateToInt64(static_cast<double>(ReadUnion<float>()));
        case c_DoubleType: return platform::Numeric::TruncateToInt64(ReadUnion<double>());
        case c_DecimalType: return ReadUnion<platform::Decimal>().ToInt64();
        default: return 0;
    }
}

char16_t BoxedValue::ToChar() const {
    if (Type == c_CharType) return ReadUnion<char16_t>();
    // Keeps the low 16 bits: an int of 65601 (0x10041) gives 0x0041, 'A', and -1 gives 0xFFFF.
    return static_cast<char16_t>(static_cast<std::uint64_t>(ToLong()) & 0xFFFFu);
}

// Has its own switch instead of going through ToLong, which would cut off fractions. What has no
// number gives 0.0, as there.
double BoxedValue::ToDouble() const {
    switch (Type) {
        case c_ObjectType: return ObjectVal ? GenericValueConverter::CastTo<double>(ObjectVal) : 0.0;
        case c_StringType: {
            double v = 0;
            if (!platform::IsText(ObjectVal.get())) return 0.0;
            return platform::TextParser::TryParseDouble(static_cast<const platform::String*>(ObjectVal.get())->Value(), v) ? v : 0.0;
        }
        case c_BoolType: return ReadUnion<bool>() ? 1.0 : 0.0;
        case c_CharType: return ReadUnion<char16_t>();
        case c_SByteType: return ReadUnion<std::int8_t>();
        case c_ShortType: return ReadUnion<std::int16_t>();
        case c_IntType: return ReadUnion<std::int32_t>();
        // Rounds beyond 2^53, where a double no longer holds every integer: 9007199254740993
        // becomes 9007199254740992.
        case c_LongType: return static_cast<double>(ReadUnion<std::int64_t>());
        case c_ByteType: return ReadUnion<std::uint8_t>();
        case c_UShortType: return ReadUnion<std::uint16_t>();
        case c_UIntType: return ReadUnion<std::uint32_t>();
        case c_ULongType: return static_cast<double>(ReadUnion<std::uint64_t>());
        case c_FloatType: return static_cast<double>(ReadUnion<float>());
        case c_DoubleType: return ReadUnion<double>();
        case c_DecimalType: return ReadUnion<platform::Decimal>().ToDouble();
        default: return 0.0;
    }
}

platform::ObjectPtr BoxedValue::As(const platform::TypePtr& t) const {
    // Comes before the check of `t`: with nothing held the answer is null even for a null type,
    // which throws only when there is an object to test. Value kinds give null and are not boxed
    // for the test.
    if (!ObjectVal) return nullptr;
    if (Type != c_ObjectType && Type != c_StringType) return nullptr;
    if (!t) throw platform::NullReferenceException();
    return t->IsInstanceOfType(ObjectVal.get()) ? ObjectVal : nullptr;
}

// The declared type `t` picks the kind, not the object's own type: a boxed int set as "object"
// stays an object, whereas SetObjectPath would store it as an int. A null or unlisted type also
// stores an object.
void BoxedValue::Set(const platform::TypePtr& t, const platform::ObjectPtr& v) {
    const std::int32_t kind = t ? KindOfKey(t->Key()) : -1;
    if (kind == kBoxedVariantKind) {
        if (!v) throw platform::NullReferenceException();
        const BoxedValue* p = platform::UnboxExact<BoxedValue>(v.get());
        if (p == nullptr) throw platform::InvalidCastException();
        CopyFrom(*p);
    } else if (IsValueKind(kind)) {
        // A value kind has no null, so a null object throws here, while the string and object
        // kinds below accept it.
        if (!v) throw platform::NullReferenceException();
        WithKind(kind, [&](auto tag) {
            using K = typename decltype(tag)::type;
            // Unboxed into a local first, with Type set only after the write, so a failed cast
            // leaves the record as it was.
            K value{};
            if (!platform::Unbox<K>(v.get(), value)) throw platform::InvalidCastException();
            WriteUnion<K>(value);
        });
        Type = kind;
    } else if (kind == c_StringType) {
        if (v && !platform::IsText(v.get())) throw platform::InvalidCastException();
        ObjectVal = v;
        Type = c_StringType;
    } else {
        ObjectVal = v;
        Type = c_ObjectType;
    }
}

// The requested type is not looked at; the stored kind alone decides what comes back.
platform::ObjectPtr BoxedValue::Get(const platform::TypePtr&) const { return ToObject(); }

BoxedValue BoxedValue::From(const platform::TypePtr&, const platform::ObjectPtr& o) { return FromObject(o); }

// Takes the kind from the object's own type key: a boxed float becomes a float kind, a text a
// string kind, and null or an unlisted type an object kind.
void BoxedValue::SetObjectPath(const platform::ObjectPtr& v) {
    const std::int32_t kind = v ? KindOfKey(v->BoxedTypeKey()) : -1;
    if (kind == kBoxedVariantKind) {
        // Copy first: `v` may be held by this very record.
        const BoxedValue copy = static_cast<const platform::Boxed<BoxedValue>&>(*v).Value();
        CopyFrom(copy);
    } else if (IsValueKind(kind)) {
        WithKind(kind, [&](auto tag) {
            using K = typename decltype(tag)::type;
            // The static_cast needs no check of its own, because the key that gave `kind` already
            // matched K.
            WriteUnion<K>(static_cast<const platform::Boxed<K>&>(*v).Value());
        });
        Type = kind;
    } else if (kind == c_StringType) {
        ObjectVal = v;
        Type = c_StringType;
    } else {
        ObjectVal = v;
        Type = c_ObjectType;
    }
}

// Stores the fallback of a listed kind: a null object for the boxed variant, StoreFallback's value
// for a value kind. All else, -1 included, becomes a null string.
void BoxedValue::SetListedFallback(std::int32_t kind) {
    if (kind == kBoxedVariantKind) {
        CopyFrom(NullObject());
    } else if (IsValueKind(kind)) {
        WithKind(kind, [&](auto tag) {
            using K = typename decltype(tag)::type;
            WriteUnion<K>(StoreFallback<K>());
        });
        Type = kind;
    } else {
        ObjectVal = nullptr;
        Type = c_StringType;
    }
}

// Gives -1 when the object's type is not in the table.
std::int32_t BoxedValue::ListedKindOf(const platform::Object& o) const noexcept { return KindOfKey(o.BoxedTypeKey()); }

}  // namespace core

namespace core {

// Component-wise getters: every out argument is written on both paths.
bool BoxedValue::GetVector2Int(std::int32_t& x, std::int32_t& y) const {
    // The getters from here on do not convert between kinds: a Vector2 holding (1, 2) gives false
    // here and the components of a default Vector2Int. The result tells a stored zero vector from
    // a mismatch.
    const bool own = Type == c_Vector2IntType;
    const engine::Vector2Int v = own ? ReadUnion<engine::Vector2Int>() : engine::Vector2Int();
    x = v.x;
    y = v.y;
    return own;
}

bool BoxedValue::GetVector3Int(std::int32_t& x, std::int32_t& y, std::int32_t& z) const {
    const bool own = Type == c_Vector3IntType;
    const engine::Vector3Int v = own ? ReadUnion<engine::Vector3Int>() : engine::Vector3Int();
    x = v.x;
    y = v.y;
    z = v.z;
    return own;
}

bool BoxedValue::GetVector2(float& x, float& y) const {
    const bool own = Type == c_Vector2Type;
    const engine::Vector2 v = own ? ReadUnion<engine::Vector2>() : engine::Vector2();
    x = v.x;
    y = v.y;
    return own;
}

bool BoxedValue::GetVector3(float& x, float& y, float& z) const {
    const bool own = Type == c_Vector3Type;
    const engine::Vector3 v = own ? ReadUnion<engine::Vector3>() : engine::Vector3();
    x = v.x;
    y = v.y;
    z = v.z;
    return own;
}

bool BoxedValue::GetVector4(float& x, float& y, float& z, float& w) const {
    // Vector4, Quaternion and Color all take 16 bytes in the union, so only the tag tells them
    // apart.
    const bool own = Type == c_Vector4Type;
    const engine::Vector4 v = own ? ReadUnion<engine::Vector4>() : engine::Vector4();
    x = v.x;
    y = v.y;
    z = v.z;
    w = v.w;
    return own;
}

bool BoxedValue::GetQuaternion(float& x, float& y, float& z, float& w) const {
    const bool own = Type == c_QuaternionType;
    // On a mismatch the components are those of engine::Quaternion(), not the StoreFallback value
    // that SetListedFallback writes.
    const engine::Quaternion v = own ? ReadUnion<engine::Quaternion>() : engine::Quaternion();
    x = v.x;
    y = v.y;
    z = v.z;
    w = v.w;
    return own;
}

bool BoxedValue::GetColor(float& r, float& g, float& b, float& a) const {
    const bool own = Type == c_ColorType;
    const engine::Color v = own ? ReadUnion<engine::Color>() : engine::Color();
    r = v.r;
    g = v.g;
    b = v.b;
    a = v.a;
    return own;
}

bool BoxedValue::GetColor32(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b, std::uint8_t& a) const {
    // Color and Color32 are separate kinds: a stored Color gives false here, and its float
    // channels are not scaled to bytes.
    const bool own = Type == c_Color32Type;
    const engine::Color32 v = own ? ReadUnion<engine::Color32>() : engine::Color32();
    r = v.r;
    g = v.g;
    b = v.b;
    a = v.a;
    return own;
}

}  // namespace core
