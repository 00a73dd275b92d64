#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/engine/Color.h"
#include "platform/engine/Color32.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector2Int.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/Vector3Int.h"
#include "platform/engine/Vector4.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/String.h"

namespace google::protobuf {
class Message;
}

namespace core {

class BoxedValue;

// How a C++ type takes part in the variant value's generic operations (From, Set, Get, the
// converter and its cast), decided at compile time.
enum class BoxedCategory {
    Unsupported,
    Variant,    // BoxedValue itself
    Value,      // one of the 21 value kinds
    Enum,       // an enumeration with a 32-bit base: travels as a boxed object of its own type
    Text,       // std::string, std::optional<std::string> (nullopt is "no text"), shared_ptr<String>
    Object,     // std::shared_ptr<platform::Object>, the root object type
    Reference,  // std::shared_ptr<X>, X derived from platform::Object (not Object, not String)
    Message,    // std::shared_ptr<X>, X a protobuf message: carried by platform::MessageObject
};

// The kind tag of a value kind's own type, or -1.
template <class T> inline constexpr std::int32_t kKindOf = -1;
template <> inline constexpr std::int32_t kKindOf<bool> = 2;
template <> inline constexpr std::int32_t kKindOf<char16_t> = 3;
template <> inline constexpr std::int32_t kKindOf<std::int8_t> = 4;
template <> inline constexpr std::int32_t kKindOf<std::int16_t> = 5;
template <> inline constexpr std::int32_t kKindOf<std::int32_t> = 6;
template <> inline constexpr std::int32_t kKindOf<std::int64_t> = 7;
template <> inline constexpr std::int32_t kKindOf<std::uint8_t> = 8;
template <> inline constexpr std::int32_t kKindOf<std::uint16_t> = 9;
template <> inline constexpr std::int32_t kKindOf<std::uint32_t> = 10;
template <> inline constexpr std::int32_t kKindOf<std::uint64_t> = 11;
template <> inline constexpr std::int32_t kKindOf<float> = 12;
template <> inline constexpr std::int32_t kKindOf<double> = 13;
template <> inline constexpr std::int32_t kKindOf<platform::Decimal> = 14;
template <> inline constexpr std::int32_t kKindOf<engine::Vector2Int> = 15;
template <> inline constexpr std::int32_t kKindOf<engine::Vector3Int> = 16;
template <> inline constexpr std::int32_t kKindOf<engine::Vector2> = 17;
template <> inline constexpr std::int32_t kKindOf<engine::Vector3> = 18;
template <> inline constexpr std::int32_t kKindOf<engine::Vector4> = 19;
template <> inline constexpr std::int32_t kKindOf<engine::Quaternion> = 20;
template <> inline constexpr std::int32_t kKindOf<engine::Color> = 21;
template <> inline constexpr std::int32_t kKindOf<engine::Color32> = 22;

namespace detail {

template <class T> struct SharedTarget { using type = void; };
template <class X> struct SharedTarget<std::shared_ptr<X>> { using type = X; };

template <class X>
constexpr bool IsProtoMessage() {
    if constexpr (std::is_same_v<X, google::protobuf::Message>) return true;
    else if constexpr (std::is_class_v<X> && !std::is_base_of_v<platform::Object, X>) return std::is_base_of_v<google::protobuf::Message, X>;
    else return false;
}

template <class T>
constexpr BoxedCategory CategoryOf() {
    if constexpr (std::is_same_v<T, BoxedValue>) {
        return BoxedCategory::Variant;
    } else if constexpr (kKindOf<T> >= 2) {
        return BoxedCategory::Value;
    } else if constexpr (std::is_enum_v<T>) {
        return sizeof(std::underlying_type_t<T>) == 4 ? BoxedCategory::Enum : BoxedCategory::Unsupported;
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>> ||
                         std::is_same_v<T, std::shared_ptr<platform::String>>) {
        return BoxedCategory::Text;
    } else if constexpr (std::is_same_v<T, std::shared_ptr<platform::Object>>) {
        return BoxedCategory::Object;
    } else {
        using X = typename SharedTarget<T>::type;
        if constexpr (std::is_void_v<X>) return BoxedCategory::Unsupported;
        else if constexpr (std::is_base_of_v<platform::Object, X> && !std::is_const_v<X>) return BoxedCategory::Reference;
        else if constexpr (IsProtoMessage<X>()) return BoxedCategory::Message;
        else return BoxedCategory::Unsupported;
    }
}

}  // namespace detail

template <class T>
inline constexpr BoxedCategory kCategoryOf = detail::CategoryOf<std::remove_cv_t<T>>();

template <class T>
concept BoxedValueType = kCategoryOf<T> != BoxedCategory::Unsupported;

}  // namespace core
