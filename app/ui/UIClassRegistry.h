#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

namespace app {

// The game's screen and part classes by class name: how to attach a new component of the class to
// a scene object, and how to find one already there. The bindings look classes up here.
//
// Registration is a fact of the code, not resettable state. app_ui registers its own classes when
// the registry is first used; later libraries register theirs from an explicit function that the
// client program calls, or with APP_REGISTER_UI_CLASS in a library linked whole.
class UIClassRegistry {
public:
    struct Entry {
        // Attaches a new component of the class and returns it.
        std::function<std::shared_ptr<engine::Component>(engine::GameObject&)> attach;
        // The object's live component of the class (or of a class derived from it), or none.
        std::function<std::shared_ptr<engine::Component>(const engine::GameObject&)> find;
    };

    static UIClassRegistry& Instance();

    template <class T>
    void Register(const std::string& name) {
        static_assert(std::is_base_of_v<engine::Component, T>, "only components are registered");
        Entry e;
        e.attach = [](engine::GameObject& go) -> std::shared_ptr<engine::Component> {
            auto c = std::make_shared<T>();
            go.Attach(c);
            return c;
        };
        e.find = [](const engine::GameObject& go) -> std::shared_ptr<engine::Component> {
            return go.GetComponent<T>();
        };
        entries_[name] = std::move(e);
    }

    // None for a name that is not registered.
    const Entry* Find(const std::string& name) const;
    bool Contains(const std::string& name) const { return entries_.count(name) != 0; }

private:
    UIClassRegistry() = default;
    std::unordered_map<std::string, Entry> entries_;
};

// Registers a screen part under `name` for screen bindings and for templates that attach it as a
// component, so both find the same class.
template <class T>
void RegisterUIClassAndComponent(const std::string& name) {
    UIClassRegistry::Instance().Register<T>(name);
    engine::ComponentRegistry::Instance().Register<T>(name);
}

}  // namespace app

#define APP_UI_REGISTRATION_CAT2(a, b) a##b
#define APP_UI_REGISTRATION_CAT(a, b) APP_UI_REGISTRATION_CAT2(a, b)

// Registers a screen or part class from its source file, under a name (the class name without its
// namespace). The library holding it must be linked whole, or the linker drops the registration.
#define APP_REGISTER_UI_CLASS_AS(Type, Name)                                                        \
    static const bool APP_UI_REGISTRATION_CAT(app_ui_class_registered_, __COUNTER__) [[maybe_unused]] = \
        (::app::UIClassRegistry::Instance().Register<Type>(Name), true)
#define APP_REGISTER_UI_CLASS(Type) APP_REGISTER_UI_CLASS_AS(Type, #Type)
