#include "features/country/CountryUiRegistration.h"

#include "app/ui/UIClassRegistry.h"
#include "features/country/KingdomWarComScrollView.h"
#include "features/country/UICountryDetails.h"
#include "features/country/UICountrySet.h"

namespace features::country {

void CountryUiRegistration::RegisterAll() {
    app::RegisterUIClassAndComponent<UICountrySet>(UICountrySet::kName);
    app::RegisterUIClassAndComponent<UICountryDetails>(UICountryDetails::kName);
    app::RegisterUIClassAndComponent<KingdomWarComScrollView>("KingdomWarComScrollView");
}

}  // namespace features::country
