/*
 * Derives a class name from an object's name, finds that class in a registry, and reuses or
 * attaches its component before starting it. The shared registry serves until another is set, and
 * a state reset returns to it.
 */
#include "app/ui/UIPanelBinding.h"

#include "app/ui/UIClassRegistry.h"
#include "app/ui/UIComponent.h"
#include "platform/engine/ui/UIFields.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/StateRegistry.h"

namespace app {
namespace {

// `set` tells a registry set to null from none set at all: after a null was set, StartClass finds
// no class and throws.
struct AssemblyState {
    UIClassRegistry* registry = nullptr;
    bool set = false;
};

AssemblyState& Assembly() {
    static AssemblyState* state = [] {
        auto* s = new AssemblyState();
        platform::StateRegistry::Register("app.UIPanelBinding.gameExecuteAssembly", [] { Assembly() = {}; });
        return s;
    }();
    return *state;
}

constexpr const char kCloneSuffix[] = "(Clone)";

}  // namespace

UIClassRegistry* UIPanelBinding::gameExecuteAssembly() {
    auto& a = Assembly();
    return a.set ? a.registry : &UIClassRegistry::Instance();
}

void UIPanelBinding::SetGameExecuteAssembly(UIClassRegistry* registry) {
    auto& a = Assembly();
    a.registry = registry;
    a.set = true;
}

// The steps depend on their order: "mshop item(Clone)" loses its m, gets a capital, loses the
// suffix and becomes "Shop_item". A leading lowercase m goes even when it belongs to a word, so
// "main" gives "Ain".
std::string UIPanelBinding::GetClassName(const std::string& objectName) {
    std::string name = objectName;
    if (!name.empty() && name[0] == 'm') name.erase(0, 1);
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    constexpr std::size_t n = sizeof(kCloneSuffix) - 1;
    if (name.size() >= n && name.compare(name.size() - n, n, kCloneSuffix) == 0) name.erase(name.size() - n);
    for (char& c : name) {
        if (c == ' ') c = '_';
    }
    return name;
}

void UIPanelBinding::LoadFields(const nlohmann::json& fields) {
    engine::UIFields::Read(fields, "ClassName", ClassName);
    engine::UIFields::Read(fields, "csPath", csPath);
    engine::UIFields::Read(fields, "Exportable", Exportable);
}

void UIPanelBinding::StartClass(engine::GameObject& go, const std::string& className, Reuse reuse) {
    UIClassRegistry* registry = gameExecuteAssembly();
    const UIClassRegistry::Entry* entry = registry ? registry->Find(className) : nullptr;
    if (!entry) throw platform::KeyNotFoundException("no screen class named " + className);
    auto component = reuse == Reuse::ExistingComponent ? entry->find(go) : entry->attach(go);
    // An object that does not carry the class yet gets it here, also under ExistingComponent.
    if (!component) component = entry->attach(go);
    auto screen = std::dynamic_pointer_cast<UIComponent>(component);
    if (!screen) throw platform::InvalidCastException(className + " is not a UIComponent");
    screen->OnStart();
}

void UIPanelBinding::RunBinding(engine::GameObject& go) {
    // A class name loaded from the fields wins over the one derived from the object's name.
    StartClass(go, ClassName.empty() ? GetClassName(go.GetName()) : ClassName, Reuse::ExistingComponent);
}

}  // namespace app
