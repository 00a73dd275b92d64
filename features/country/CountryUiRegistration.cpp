/*
 * Ties each screen, scroll view and node class of the country feature to the name it is registered
 * under, in a single call that keeps no state of its own. A class added to the feature needs its
 * own line here to be registered along with the others.
 */
#include "features/country/CountryUiRegistration.h"

#include "app/ui/UIClassRegistry.h"
#include "features/country/ApplicationListNode.h"
#include "features/country/CandidateNode.h"
#include "features/country/CountryPolicyItemNode.h"
#include "features/country/CountryPolicyNode.h"
#include "features/country/KnowledgeNode.h"
#include "features/country/KnowledgeScrollView.h"
#include "features/country/UICountryDecision.h"
#include "features/country/UICountryDecision2.h"
#include "features/country/KingdomListNode.h"
#include "features/country/KingdomListScrollView.h"
#include "features/country/KingdomMemberIconNode.h"
#include "features/country/KingdomMemberIconScrollView.h"
#include "features/country/KingdomMemberLineNode.h"
#include "features/country/KingdomMemberListScrollView.h"
#include "features/country/KingdomMemberRankNode.h"
#include "features/country/KingdomWarComScrollView.h"
#include "features/country/UICountryDetails.h"
#include "features/country/UICountryMember.h"
#include "features/country/UICountrySet.h"

namespace features::country {

// Has to run before one of these names is looked up in the registries.
void CountryUiRegistration::RegisterAll() {
    app::RegisterUIClassAndComponent<UICountrySet>(UICountrySet::kName);
    app::RegisterUIClassAndComponent<UICountryDetails>(UICountryDetails::kName);
    // The literal does not follow the class: renaming the class leaves the registered name as it
    // was, and changing the literal changes the name that a lookup has to use.
    app::RegisterUIClassAndComponent<KingdomWarComScrollView>("KingdomWarComScrollView");
    app::RegisterUIClassAndComponent<UICountryMember>(UICountryMember::kName);
    app::RegisterUIClassAndComponent<KingdomMemberListScrollView>("KingdomMemberListScrollView");
    app::RegisterUIClassAndComponent<KingdomMemberRankNode>("KingdomMemberRankNode");
    app::RegisterUIClassAndComponent<KingdomMemberLineNode>("KingdomMemberLineNode");
    app::RegisterUIClassAndComponent<KingdomMemberIconScrollView>("KingdomMemberIconScrollView");
    app::RegisterUIClassAndComponent<KingdomMemberIconNode>("KingdomMemberIconNode");
    app::RegisterUIClassAndComponent<KingdomListScrollView>("KingdomListScrollView");
    app::RegisterUIClassAndComponent<KingdomListNode>("KingdomListNode");
    // These two screens are registered under literals, while the screens above pass their kName,
    // so a change of name has to be made here.
    app::RegisterUIClassAndComponent<UICountryDecision>("UICountryDecision");
    app::RegisterUIClassAndComponent<UICountryDecision2>("UICountryDecision2");
    // The list entries and scroll views go through the same call as the screens, so each gets both
    // kinds of registration.
    app::RegisterUIClassAndComponent<CandidateNode>("CandidateNode");
    app::RegisterUIClassAndComponent<CountryPolicyNode>("CountryPolicyNode");
    app::RegisterUIClassAndComponent<CountryPolicyItemNode>("CountryPolicyItemNode");
    app::RegisterUIClassAndComponent<ApplicationListNode>("ApplicationListNode");
    app::RegisterUIClassAndComponent<KnowledgeNode>("KnowledgeNode");
    app::RegisterUIClassAndComponent<KnowledgeScrollView>("KnowledgeScrollView");
}

}  // namespace features::country
