#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "core/BoxedValueKind.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/String.h"
#include "platform/runtime/Type.h"

namespace core {

class BoxedValue;

// The typed bridge between generic code and the kinds of BoxedValue. The storing family
// (To<Kind>) hands back its argument unchanged when the argument's declared type is exactly the
// kind's type, and the kind's fallback otherwise; the reading family (From) hands back its
// argument when the requested type is exactly the argument's kind, and the type's zero value
// otherwise. Neither converts between kinds. All dispatch is decided at compile time, so
// neither family allocates or tests anything at run time. CastTo is the one converting
// operation (see there). BoxedValue stores and reads every typed value through these; the
// members that need BoxedValue complete are defined in BoxedValue.h, which every user includes.
class GenericValueConverter {
public:
    // Storing family.
    template <class T>
    static BoxedValue ToBoxedValue(const T& v);
    template <class T>
    static bool ToBool(const T& v) {
        if constexpr (std::is_same_v<T, bool>) return v;
        else return false;
    }
    template <class T>
    static char16_t ToChar(const T& v) {
        if constexpr (std::is_same_v<T, char16_t>) return v;
        else return u'\0';
    }
    template <class T>
    static std::int8_t ToSByte(const T& v) {
        if constexpr (std::is_same_v<T, std::int8_t>) return v;
        else return 0;
    }
    template <class T>
    static std::int16_t ToShort(const T& v) {
        if constexpr (std::is_same_v<T, std::int16_t>) return v;
        else return 0;
    }
    template <class T>
    static std::int32_t ToInt(const T& v) {
        if constexpr (std::is_same_v<T, std::int32_t>) return v;
        else return 0;
    }
    template <class T>
    static std::int64_t ToLong(const T& v) {
        if constexpr (std::is_same_v<T, std::int64_t>) return v;
        else return 0;
    }
    template <class T>
    static std::uint8_t ToByte(const T& v) {
        if constexpr (std::is_same_v<T, std::uint8_t>) return v;
        else return 0;
    }
    template <class T>
    static std::uint16_t ToUShort(const T& v) {
        if constexpr (std::is_same_v<T, std::uint16_t>) return v;
        else return 0;
    }
    template <class T>
    static std::uint32_t ToUInt(const T& v) {
        if constexpr (std::is_same_v<T, std::uint32_t>) return v;
        else return 0;
    }
    template <class T>
    static std::uint64_t ToULong(const T& v) {
        if constexpr (std::is_same_v<T, std::uint64_t>) return v;
        else return 0;
    }
    template <class T>
    static float ToFloat(const T& v) {
        if constexpr (std::is_same_v<T, float>) return v;
        else return 0.0f;
    }
    template <class T>
    static double ToDouble(const T& v) {
        if constexpr (std::is_same_v<T, double>) return v;
        else return 0.0;
    }
    template <class T>
    static platform::Decimal ToDecimal(const T& v) {
        if constexpr (std::is_same_v<T, platform::Decimal>) return v;
        else return platform::Decimal();
    }
    template <class T>
    static engine::Vector2Int ToVector2Int(const T& v) {
        if constexpr (std::is_same_v<T, engine::Vector2Int>) return v;
        else return engine::Vector2Int();
    }
    template <class T>
    static engine::Vector3Int ToVector3Int(const T& v) {
        if constexpr (std::is_same_v<T, engine::Vector3Int>) return v;
        else return engine::Vector3Int();
    }
    template <class T>
    static engine::Vector2 ToVector2(const T& v) {
        if constexpr (std::is_same_v<T, engine::Vector2>) return v;
        else return engine::Vector2();
    }
    template <class T>
    static engine::Vector3 ToVector3(const T& v) {
        if constexpr (std::is_same_v<T, engine::Vector3>) return v;
        else return engine::Vector3();
    }
    template <class T>
    static engine::Vector4 ToVector4(const T& v) {
        if constexpr (std::is_same_v<T, engine::Vector4>) return v;
        else return engine::Vector4();
    }
    template <class T>
    static engine::Quaternion ToQuaternion(const T& v) {
        if constexpr (std::is_same_v<T, engine::Quaternion>) return v;
        else return engine::Quaternion(0, 0, 0, 1);
    }
    template <class T>
    static engine::Color ToColor(const T& v) {
        if constexpr (std::is_same_v<T, engine::Color>) return v;
        else return engine::Color(0, 0, 0, 1);
    }
    template <class T>
    static engine::Color32 ToColor32(const T& v) {
        if constexpr (std::is_same_v<T, engine::Color32>) return v;
        else return engine::Color32(0, 0, 0, 255);
    }
    // Text kind: the text when T is a text type (std::string, std::optional<std::string>,
    // std::shared_ptr<platform::String>), else no text.
    template <class T>
    static std::shared_ptr<platform::String> ToString(const T& v) {
        if constexpr (std::is_same_v<T, std::shared_ptr<platform::String>>) return v;
        else if constexpr (std::is_same_v<T, std::string>) return platform::String::Make(v);
        else if constexpr (std::is_same_v<T, std::optional<std::string>>) return v ? platform::String::Make(*v) : nullptr;
        else return nullptr;
    }
    // Object kind: v when T is exactly the root object type, else no object.
    template <class T>
    static platform::ObjectPtr ToObject(const T& v) {
        if constexpr (std::is_same_v<T, platform::ObjectPtr>) return v;
        else return nullptr;
    }

    // The storing function of the value kind whose type is T, applied to v: what a value of a
    // value kind is stored as.
    template <class T>
    static T ToKind(const T& v) {
        if constexpr (std::is_same_v<T, bool>) return ToBool(v);
        else if constexpr (std::is_same_v<T, char16_t>) return ToChar(v);
        else if constexpr (std::is_same_v<T, std::int8_t>) return ToSByte(v);
        else if constexpr (std::is_same_v<T, std::int16_t>) return ToShort(v);
        else if constexpr (std::is_same_v<T, std::int32_t>) return ToInt(v);
        else if constexpr (std::is_same_v<T, std::int64_t>) return ToLong(v);
        else if constexpr (std::is_same_v<T, std::uint8_t>) return ToByte(v);
        else if constexpr (std::is_same_v<T, std::uint16_t>) return ToUShort(v);
        else if constexpr (std::is_same_v<T, std::uint32_t>) return ToUInt(v);
        else if constexpr (std::is_same_v<T, std::uint64_t>) return ToULong(v);
        else if constexpr (std::is_same_v<T, float>) return ToFloat(v);
        else if constexpr (std::is_same_v<T, double>) return ToDouble(v);
        else if constexpr (std::is_same_v<T, platform::Decimal>) return ToDecimal(v);
        else if constexpr (std::is_same_v<T, engine::Vector2Int>) return ToVector2Int(v);
        else if constexpr (std::is_same_v<T, engine::Vector3Int>) return ToVector3Int(v);
        else if constexpr (std::is_same_v<T, engine::Vector2>) return ToVector2(v);
        else if constexpr (std::is_same_v<T, engine::Vector3>) return ToVector3(v);
        else if constexpr (std::is_same_v<T, engine::Vector4>) return ToVector4(v);
        else if constexpr (std::is_same_v<T, engine::Quaternion>) return ToQuaternion(v);
        else if constexpr (std::is_same_v<T, engine::Color>) return ToColor(v);
        else {
            static_assert(std::is_same_v<T, engine::Color32>, "not a value kind");
            return ToColor32(v);
        }
    }

    // Reading family: the value `v` of kind K read out as T.
    template <class T, class K>
    static T From(const K& v) {
        constexpr BoxedCategory kt = kCategoryOf<T>;
        constexpr BoxedCategory kk = kCategoryOf<K>;
        if constexpr (kt == BoxedCategory::Text && kk == BoxedCategory::Text) {
            return TextAs<T>(v);
        } else if constexpr (std::is_same_v<T, K>) {
            return v;
        } else {
            return T{};
        }
    }

    // Turns an object into a T: the object itself when it is a T (a boxed value of exactly T
    // for a value type); otherwise the platform's general conversion (platform::Convert); an
    // overflow there is retried once on the object's text form, outside any handler, so a
    // second failure reaches the caller; every other failure gives T's zero value.
    template <class T>
    static T CastTo(const platform::ObjectPtr& obj);

    // Converts between the text representations; no text reads as "" for std::string.
    template <class T, class K>
    static T TextAs(const K& v) {
        if constexpr (std::is_same_v<T, K>) {
            return v;
        } else if constexpr (std::is_same_v<K, std::shared_ptr<platform::String>>) {
            if constexpr (std::is_same_v<T, std::string>) return v ? v->Value() : std::string();
            else return v ? std::optional<std::string>(v->Value()) : std::nullopt;
        } else if constexpr (std::is_same_v<K, std::string>) {
            if constexpr (std::is_same_v<T, std::optional<std::string>>) return std::optional<std::string>(v);
            else return platform::String::Make(v);
        } else {
            if constexpr (std::is_same_v<T, std::string>) return v ? *v : std::string();
            else return v ? platform::String::Make(*v) : nullptr;
        }
    }
};

}  // namespace core

#include "core/BoxedValue.h"
