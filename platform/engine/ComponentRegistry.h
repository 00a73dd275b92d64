#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "platform/engine/Component.h"

namespace engine {

// Component classes by type name, so that templates can name the components of their nodes, and
// the per-type copy used by deep copies. Registration is a fact of the code, made once (engine
// components when the registry is first used, game classes through ENGINE_REGISTER_COMPONENT);
// the registry is not part of the resettable process state.
class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    template <class T>
    void Register(const std::string& name) {
        static_assert(std::is_base_of_v<Component, T>, "only components are registered");
        static_assert(std::is_default_constructible_v<T>, "a registered component needs a default constructor");
        Entry e;
        e.create = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
        e.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        names_[name] = std::move(e);
        EnsureCopier<T>();
        typeNames_[std::type_index(typeid(T))] = name;
    }

    // Records how to copy components of the dynamic type T (done by AddComponent<T> as well).
    template <class T>
    void EnsureCopier() {
        auto key = std::type_index(typeid(T));
        if (copiers_.count(key)) return;
        copiers_[key] = [](const Component& src) -> std::shared_ptr<Component> {
            if constexpr (std::is_copy_constructible_v<T>) {
                return std::make_shared<T>(static_cast<const T&>(src));
            } else if constexpr (std::is_default_constructible_v<T>) {
                return std::make_shared<T>();
            } else {
                return nullptr;
            }
        };
    }

    bool Contains(const std::string& name) const { return names_.count(name) != 0; }
    // A new component of the named type; none for an unknown name.
    std::shared_ptr<Component> Create(const std::string& name) const;
    // True when `c` is of the named type or derives from it.
    bool IsInstance(const Component& c, const std::string& name) const;
    // The registered name of the component's own type, or empty.
    std::string NameOf(const Component& c) const;
    // A copy of the component's fields as a new, unattached component; none when its type is unknown.
    std::shared_ptr<Component> Copy(const Component& c) const;

private:
    ComponentRegistry();

    struct Entry {
        std::function<std::shared_ptr<Component>()> create;
        std::function<bool(const Component&)> isInstance;
    };

    std::unordered_map<std::string, Entry> names_;
    std::unordered_map<std::type_index, std::function<std::shared_ptr<Component>(const Component&)>> copiers_;
    std::unordered_map<std::type_index, std::string> typeNames_;
};

}  // namespace engine

#define ENGINE_REGISTRATION_CAT2(a, b) a##b
#define ENGINE_REGISTRATION_CAT(a, b) ENGINE_REGISTRATION_CAT2(a, b)

// Registers a component class under a name from a source file. A static library drops files that
// nothing references, so libraries holding registrations are linked whole
// (target_link_libraries(x PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,lib>")) or call a function of them.
#define ENGINE_REGISTER_COMPONENT_AS(Type, Name)                                                        \
    static const bool ENGINE_REGISTRATION_CAT(engine_component_registered_, __COUNTER__) [[maybe_unused]] = \
        (::engine::ComponentRegistry::Instance().Register<Type>(Name), true)
#define ENGINE_REGISTER_COMPONENT(Type) ENGINE_REGISTER_COMPONENT_AS(Type, #Type)
