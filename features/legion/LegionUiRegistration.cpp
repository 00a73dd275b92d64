/*
 * Enters the legion UI classes in the registry, nine in one call, each under a name. The call has
 * to come before anything is looked up by those names, and a further class needs its own line here
 * to be found the same way.
 */
#include "features/legion/LegionUiRegistration.h"

#include "app/ui/UIClassRegistry.h"
#include "features/legion/KingdomLegionMemberAllNode.h"
#include "features/legion/KingdomLegionMemberAllScrollView.h"
#include "features/legion/KingdomLegionMemberNode.h"
#include "features/legion/KingdomLegionMemberScrollView.h"
#include "features/legion/KingdomLegionNode.h"
#include "features/legion/KingdomLegionPage.h"
#include "features/legion/KingdomLegionScrollView.h"
#include "features/legion/UICountrySelectMember.h"
#include "features/legion/UnionInvite.h"

namespace features::legion {

void LegionUiRegistration::RegisterAll() {
    app::RegisterUIClassAndComponent<KingdomLegionPage>("KingdomLegionPage");
    app::RegisterUIClassAndComponent<KingdomLegionScrollView>("KingdomLegionScrollView");
    app::RegisterUIClassAndComponent<KingdomLegionNode>("KingdomLegionNode");
    // Uses the same constant as Open and Close, so the registered name can't drift from the one
    // the UIManager is asked for.
    app::RegisterUIClassAndComponent<UICountrySelectMember>(UICountrySelectMember::kName);
    app::RegisterUIClassAndComponent<KingdomLegionMemberScrollView>("KingdomLegionMemberScrollView");
    app::RegisterUIClassAndComponent<KingdomLegionMemberNode>("KingdomLegionMemberNode");
    app::RegisterUIClassAndComponent<KingdomLegionMemberAllScrollView>("KingdomLegionMemberAllScrollView");
    app::RegisterUIClassAndComponent<KingdomLegionMemberAllNode>("KingdomLegionMemberAllNode");
    app::RegisterUIClassAndComponent<UnionInvite>(UnionInvite::kName);
}

}  // namespace features::legion
