#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "platform/runtime/MessageObject.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/String.h"
#include <typeinfo>
#include "platform/runtime/TypeKey.h"

namespace platform {

class Type;
using TypePtr = std::shared_ptr<Type>;

namespace detail {
template <class T>
struct TypeOfArg {
    using type = T;
};
template <class X>
struct TypeOfArg<std::shared_ptr<X>> {
    using type = X;
};
std::string DemangledName(const char* mangled);
}  // namespace detail

// A run-time type descriptor: one interned object per type, equal only for the same type.
// Of<X>() and Of<std::shared_ptr<X>>() name the same class X; Of<std::string>() is the text
// type (String). An enumeration's descriptor differs from its integer base's.
class Type final : public Object {
public:
    template <class T>
    static const TypePtr& Of() {
        using U = typename detail::TypeOfArg<std::remove_cv_t<T>>::type;
        if constexpr (std::is_same_v<U, std::string>) {
            return Of<String>();
        } else if constexpr (!std::is_same_v<U, T>) {
            return Of<U>();
        } else {
            static const TypePtr type(new Type(TypeKey<U>(), detail::DemangledName(typeid(U).name()),
                                               &IsInstance<U>, !std::is_class_v<U> || !std::is_polymorphic_v<U>));
            return type;
        }
    }

    const void* Key() const noexcept { return key_; }
    const std::string& Name() const noexcept { return name_; }
    // A value type (boxed when it travels as an object) rather than a class.
    bool IsValueType() const noexcept { return valueType_; }

    // True when `o` is an instance of this type: for a class, its own type is this type or
    // derives from it (a protobuf message class also accepts a carried message of that class);
    // for a value type, a boxed value of exactly this type. No object is never an instance.
    bool IsInstanceOfType(const Object* o) const { return o != nullptr && isInstance_(o); }

    std::string ToString() const override { return name_; }

    friend bool operator==(const Type& a, const Type& b) noexcept { return a.key_ == b.key_; }

private:
    Type(const void* key, std::string name, bool (*isInstance)(const Object*), bool valueType)
        : key_(key), name_(std::move(name)), isInstance_(isInstance), valueType_(valueType) {}

    template <class U>
    static bool IsInstance(const Object* o) {
        if constexpr (std::is_base_of_v<Object, U>) {
            return dynamic_cast<const U*>(o) != nullptr;
        } else if constexpr (std::is_class_v<U> && std::is_base_of_v<google::protobuf::Message, U>) {
            const auto* held = MessageObject::HeldBy(o);
            return held != nullptr && *held != nullptr && dynamic_cast<const U*>(held->get()) != nullptr;
        } else {
            return o->BoxedTypeKey() == TypeKey<U>();
        }
    }

    const void* key_;
    std::string name_;
    bool (*isInstance_)(const Object*);
    bool valueType_;
};

}  // namespace platform
