#include "app/ui/UIGridContainerBinding.h"

#include "app/ui/UIClassRegistry.h"
#include "app/ui/UIComponent.h"
#include "app/ui/UIPanelBinding.h"
#include "platform/runtime/Exceptions.h"

namespace app {

void UIGridContainerBinding::AttachAndStart(engine::GameObject& go) {
    const std::string className = UIPanelBinding::GetClassName(go.GetName());
    UIClassRegistry* registry = UIPanelBinding::gameExecuteAssembly();
    const UIClassRegistry::Entry* entry = registry ? registry->Find(className) : nullptr;
    if (!entry) throw platform::KeyNotFoundException("no screen class named " + className);
    auto component = entry->attach(go);
    if (!component) component = entry->attach(go);
    auto part = std::dynamic_pointer_cast<UIComponent>(component);
    if (!part) throw platform::InvalidCastException(className + " is not a UIComponent");
    part->OnStart();
}

}  // namespace app
