/*
 * Starts grid parts through the panel binding, under the class name their object's name gives.
 */
#include "app/ui/UIGridContainerBinding.h"

#include "app/ui/UIPanelBinding.h"

namespace app {

void UIGridContainerBinding::AttachAndStart(engine::GameObject& go) {
    UIPanelBinding::StartClass(go, UIPanelBinding::GetClassName(go.GetName()), UIPanelBinding::Reuse::NewComponent);
}

}  // namespace app
