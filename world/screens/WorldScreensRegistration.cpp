/*
 * Ties the names of the map's screen templates to their classes in one explicit call. Each
 * registration is a template instantiation that needs the full class, which is why every screen's
 * header is included here.
 */
#include "world/screens/WorldScreensRegistration.h"

#include "app/ui/UIClassRegistry.h"
#include "world/screens/MapRandomRewardListNode.h"
#include "world/screens/MapRandomRewardListScrollView.h"
#include "world/screens/MapRandomRewardPanel.h"
#include "world/screens/MonsterTip.h"
#include "world/screens/MonsterTips.h"
#include "world/screens/Stronghold.h"
#include "world/screens/UIFight.h"
#include "world/screens/UIHudMap.h"
#include "world/screens/UIMapRandomRewardPop.h"
#include "world/screens/UIMapSettlement.h"
#include "world/screens/UIMapWidgets.h"
#include "world/screens/UIWorldEvents.h"

namespace world {

// Has to run before a screen is created by its template name. Naming each class here makes the
// linker pull its object file out of an archive; a file that holds nothing but a self-registering
// static would otherwise be dropped. A new screen needs its header and a line here.
void RegisterWorldScreens() {
    app::RegisterUIClassAndComponent<MapRandomRewardListNode>("MapRandomRewardListNode");
    app::RegisterUIClassAndComponent<MapRandomRewardListScrollView>("MapRandomRewardListScrollView");
    app::RegisterUIClassAndComponent<MapRandomRewardPanel>("MapRandomRewardPanel");
    app::RegisterUIClassAndComponent<MonsterTip>("MonsterTip");
    app::RegisterUIClassAndComponent<MonsterTips>("MonsterTips");
    app::RegisterUIClassAndComponent<Stronghold>("Stronghold");
    app::RegisterUIClassAndComponent<UIStronghold>("UIStronghold");
    app::RegisterUIClassAndComponent<UIFight>(UIFight::kName);
    app::RegisterUIClassAndComponent<UIHudMap>(UIHudMap::kName);
    app::RegisterUIClassAndComponent<UIMapRandomRewardPop>("UIMapRandomRewardPop");
    app::RegisterUIClassAndComponent<UIMapSettlement>(UIMapSettlement::kName);
    app::RegisterUIClassAndComponent<UIMapWidgets>("UIMapWidgets");
    app::RegisterUIClassAndComponent<UIWorldEvents>(UIWorldEvents::kName);
}

}  // namespace world
