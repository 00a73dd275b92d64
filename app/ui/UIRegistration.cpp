/*
 * Fills the engine's component registry with the widget types, the bindings and two further
 * components, and enters two classes in whichever class registry the caller passes in. The two
 * functions share no state: the first runs its body once per process, while the second has no
 * guard of its own and registers on each call.
 */
#include "app/ui/UIRegistration.h"

#include "app/ui/CompositeScrollView.h"
#include "app/ui/LocalKeySetting.h"
#include "app/ui/TipManager.h"
#include "app/ui/UICompositeContainer.h"
#include "app/ui/UIClassRegistry.h"
#include "app/ui/UIContainerBinding.h"
#include "app/ui/UIGridContainerBinding.h"
#include "app/ui/UIHorizontalContainerBinding.h"
#include "app/ui/UIPanelBinding.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/ui/UIWidgets.h"

namespace app {

void UIRegistration::RegisterAll() {
    // The initialiser of a function-local static runs once, even when several threads arrive
    // together; later calls skip the block.
    static const bool done = [] {
        auto& registry = engine::ComponentRegistry::Instance();
        engine::UIWidgets::RegisterAll(registry);
        registry.Register<UIPanelBinding>("UIPanelBinding");
        registry.Register<UIContainerBinding>("UIContainerBinding");
        registry.Register<UIGridContainerBinding>("UIGridContainerBinding");
        registry.Register<UIHorizontalContainerBinding>("UIHorizontalContainerBinding");
        registry.Register<LocalKeySetting>("LocalKeySetting");
        registry.Register<TipManager>("TipManager");
        UIClassRegistry::Instance();
        return true;
    }();
    (void)done;
}

void UIRegistration::RegisterClasses(UIClassRegistry& registry) {
    registry.Register<CompositeScrollView>("CompositeScrollView");
    registry.Register<UICompositeContainer>("UICompositeContainer");
}

}  // namespace app
