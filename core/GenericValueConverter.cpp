#include "core/GenericValueConverter.h"

namespace core {

BoxedValue GenericValueConverter::ToBoxedValue(const platform::TypePtr&, const platform::ObjectPtr& o) { return CastTo<BoxedValue>(o); }
bool GenericValueConverter::ToBool(const platform::TypePtr&, const platform::ObjectPtr& o) { return CastTo<bool>(o); }
char16_t GenericValueConverter::ToChar(const platform::TypePtr&, const platform::ObjectPtr& o) { return CastTo<char16_t>(o); }
std::int8_t GenericValueConverter::ToSByte(const platform::TypePtr&, const platform::ObjectPtr& o) { return CastTo<std::int8_t>(o); }
std::int16_t GenericValueConverter::ToShort(const platform::TypePtr&, const platform::ObjectPtr& o) { return CastTo<std::int16_t>(o); }
std::int32_t GenericValueConverter::ToInt(const platform::TypePtr&, const platform::ObjectPtr& o) { return CastTo<std::int32_t>(o); }
std::int64_t GenericValueConverter::ToLong(const platform::TypePtr&, const platform::ObjectPtr& o) { return CastTo<std::int64_t>(o); }
std::uint8_t GenericValueConverter::ToByte(const platform::TypePtr&, const platform::ObjectPtr& o) { return CastTo<std::uint8_t>(o); }
std::uint16_t GenericValueConverter::ToUShort(const platform::TypePtr&, const platform::ObjectPtr& o) { return CastTo<std::uint16_t>(o); }
std::uint32_t GenericValueConverter::ToUInt(const platform::TypePtr&, const platform::ObjectPtr& o) { return CastTo<std::uint32_t>(o); }
std::uint64_t GenericValueConverter::ToULong(const platform::TypePtr&, const platform::ObjectPtr& o) { return CastTo<std::uint64_t>(o); }
float GenericValueConverter::ToFloat(const platform::TypePtr&, const platform::ObjectPtr& o) { return CastTo<float>(o); }
double GenericValueConverter::ToDouble(const platform::TypePtr&, const platform::ObjectPtr& o) { return CastTo<double>(o); }
platform::Decimal GenericValueConverter::ToDecimal(const platform::TypePtr&, const platform::ObjectPtr& o) { return CastTo<platform::Decimal>(o); }
engine::Vector2Int GenericValueConverter::ToVector2Int(const platform::TypePtr&, const platform::ObjectPtr& o) { return CastTo<engine::Vector2Int>(o); }
engine::Vector3Int GenericValueConverter::ToVector3Int(const platform::TypePtr&, const platform::ObjectPtr& o) { return CastTo<engine::Vector3Int>(o); }
engine::Vector2 GenericValueConverter::ToVector2(const platform::TypePtr&, const platform::ObjectPtr& o) { return CastTo<engine::Vector2>(o); }
engine::Vector3 GenericValueConverter::ToVector3(const platform::TypePtr&, const platform::ObjectPtr& o) { return CastTo<engine::Vector3>(o); }
engine::Vector4 GenericValueConverter::ToVector4(const platform::TypePtr&, const platform::ObjectPtr& o) { return CastTo<engine::Vector4>(o); }
engine::Quaternion GenericValueConverter::ToQuaternion(const platform::TypePtr&, const platform::ObjectPtr& o) { return CastTo<engine::Quaternion>(o); }
engine::Color GenericValueConverter::ToColor(const platform::TypePtr&, const platform::ObjectPtr& o) { return CastTo<engine::Color>(o); }
engine::Color32 GenericValueConverter::ToColor32(const platform::TypePtr&, const platform::ObjectPtr& o) { return CastTo<engine::Color32>(o); }
std::shared_ptr<platform::String> GenericValueConverter::ToString(const platform::TypePtr&, const platform::ObjectPtr& o) {
    return CastTo<std::shared_ptr<platform::String>>(o);
}
platform::ObjectPtr GenericValueConverter::ToObject(const platform::TypePtr&, const platform::ObjectPtr& o) { return o; }
platform::ObjectPtr GenericValueConverter::From(const platform::TypePtr&, const platform::ObjectPtr& o) { return o; }

}  // namespace core
