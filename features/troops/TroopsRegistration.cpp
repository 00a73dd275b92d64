/*
 * Enters the troop feature's screens, scroll views, cells and pages in the UI class registry, each
 * under a text name. The registry is what connects such a name to its C++ class, so a class has to
 * be entered here before it is asked for by name.
 */
#include "features/troops/TroopsRegistration.h"

#include "app/ui/UIClassRegistry.h"
#include "features/troops/ChooseHeroNode.h"
#include "features/troops/ChooseHeroPage.h"
#include "features/troops/ChooseHeroScrollView.h"
#include "features/troops/HeroOrderNode.h"
#include "features/troops/HeroOrderScrollView.h"
#include "features/troops/HeroTroopPage.h"
#include "features/troops/SoldierItem.h"
#include "features/troops/SoldierTroopPage.h"
#include "features/troops/TroopSoldierGridScrollView.h"
#include "features/troops/TroopSoldierNode.h"
#include "features/troops/TroopsDetailScrollView.h"
#include "features/troops/UITroops.h"
#include "features/troops/UITroopsDetail.h"
#include "features/troops/UITroopsSoldierUpgrade.h"
#include "features/troops/TroopListNode.h"
#include "features/troops/TroopListScrollView.h"
#include "features/troops/UITroopsHeroOrder.h"
#include "features/troops/UITroopsNew.h"

namespace features::troops {

// The entries do not use one another's results; each call stands alone and pairs one type with one
// name. A new troop component needs its include above and its own line here.
void TroopsRegistration::RegisterAll() {
    // Screens pass their own kName, so the name is kept in one place; UITroops, for example, also
    // closes itself by that constant. The scroll views, cells and pages use a literal equal to the
    // class name, which has to be changed by hand if the class is renamed.
    app::RegisterUIClassAndComponent<UITroopsNew>(UITroopsNew::kName);
    app::RegisterUIClassAndComponent<TroopListScrollView>("TroopListScrollView");
    app::RegisterUIClassAndComponent<TroopListNode>("TroopListNode");
    app::RegisterUIClassAndComponent<HeroTroopPage>("HeroTroopPage");
    app::RegisterUIClassAndComponent<SoldierTroopPage>("SoldierTroopPage");
    app::RegisterUIClassAndComponent<UITroopsHeroOrder>(UITroopsHeroOrder::kName);
    app::RegisterUIClassAndComponent<UITroopsDetail>(UITroopsDetail::kName);
    app::RegisterUIClassAndComponent<TroopsDetailScrollView>("TroopsDetailScrollView");
    app::RegisterUIClassAndComponent<SoldierItem>("SoldierItem");
    app::RegisterUIClassAndComponent<TroopSoldierGridScrollView>("TroopSoldierGridScrollView");
    app::RegisterUIClassAndComponent<TroopSoldierNode>("TroopSoldierNode");
    app::RegisterUIClassAndComponent<UITroopsSoldierUpgrade>(UITroopsSoldierUpgrade::kName);
    app::RegisterUIClassAndComponent<UITroops>(UITroops::kName);
    app::RegisterUIClassAndComponent<HeroOrderScrollView>("HeroOrderScrollView");
    app::RegisterUIClassAndComponent<HeroOrderNode>("HeroOrderNode");
    app::RegisterUIClassAndComponent<ChooseHeroPage>("ChooseHeroPage");
    app::RegisterUIClassAndComponent<ChooseHeroScrollView>("ChooseHeroScrollView");
    app::RegisterUIClassAndComponent<ChooseHeroNode>("ChooseHeroNode");
}

}  // namespace features::troops
