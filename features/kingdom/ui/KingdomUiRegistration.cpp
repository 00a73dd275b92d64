/*
 * Registers the kingdom screens and their pages, lists and rows with both registries in one call,
 * each under the string that later finds it. RegisterAll has to run before one of these screens is
 * opened or a template naming one of these parts is bound.
 */
#include "features/kingdom/ui/KingdomUiRegistration.h"

#include "app/ui/UIClassRegistry.h"
#include "features/kingdom/ui/BirthItemNode.h"
#include "features/kingdom/ui/BirthScrollView.h"
#include "features/kingdom/ui/KingdomMemberComScrollView.h"
#include "features/kingdom/ui/KingdomMemberNode.h"
#include "features/kingdom/ui/KingdomMemberPage.h"
#include "features/kingdom/ui/KingdomMemberScrollView.h"
#include "features/kingdom/ui/KingdomTerritoryComScrollView.h"
#include "features/kingdom/ui/KingdomTerritoryNode.h"
#include "features/kingdom/ui/KingdomTerritoryPage.h"
#include "features/kingdom/ui/KingdomTerritoryScrollView.h"
#include "features/kingdom/ui/UIBirthSelection.h"
#include "features/kingdom/ui/UICountry.h"
#include "features/kingdom/ui/UICountryJoin.h"
#include "features/kingdom/ui/UICountryMain.h"
#include "features/kingdom/ui/UIPolicy.h"

namespace features::kingdom {

void KingdomUiRegistration::RegisterAll() {
    // Screens pass their own kName. UIBirthSelection and UICountry also close themselves with that
    // constant, so the registered name and the closed name can't drift apart.
    app::RegisterUIClassAndComponent<UICountryMain>(UICountryMain::kName);
    // Pages, lists and rows are given as literals: the text must match the name a template binds
    // by, and a misspelled one still compiles.
    app::RegisterUIClassAndComponent<KingdomMemberPage>("KingdomMemberPage");
    app::RegisterUIClassAndComponent<KingdomMemberScrollView>("KingdomMemberScrollView");
    app::RegisterUIClassAndComponent<KingdomMemberNode>("KingdomMemberNode");
    app::RegisterUIClassAndComponent<KingdomMemberComScrollView>("KingdomMemberComScrollView");
    app::RegisterUIClassAndComponent<KingdomTerritoryPage>("KingdomTerritoryPage");
    app::RegisterUIClassAndComponent<KingdomTerritoryScrollView>("KingdomTerritoryScrollView");
    app::RegisterUIClassAndComponent<KingdomTerritoryNode>("KingdomTerritoryNode");
    app::RegisterUIClassAndComponent<KingdomTerritoryComScrollView>("KingdomTerritoryComScrollView");
    app::RegisterUIClassAndComponent<UIPolicy>(UIPolicy::kName);
    app::RegisterUIClassAndComponent<UICountryJoin>(UICountryJoin::kName);
    app::RegisterUIClassAndComponent<UIBirthSelection>(UIBirthSelection::kName);
    app::RegisterUIClassAndComponent<UICountry>(UICountry::kName);
    app::RegisterUIClassAndComponent<BirthScrollView>("BirthScrollView");
    app::RegisterUIClassAndComponent<BirthItemNode>("BirthItemNode");
}

}  // namespace features::kingdom
