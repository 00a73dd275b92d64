/*
 * Requests the screen UIInCity from the UI manager whenever the module is entered.
 */
#include "app/scene/InCityModule.h"

#include "app/state/ScreenCallbacks.h"
#include "app/ui/UIManager.h"

namespace app {

void InCityModule::OnEnter() { UIManager::Instance().ShowUIAsync("UIInCity", ScreenCallbacks::ShowWithNoData()); }

}  // namespace app
