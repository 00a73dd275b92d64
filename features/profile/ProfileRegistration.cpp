/*
 * Ties four profile UI classes to lookup names; only the screen takes its name from a class
 * constant, so the three literals must stay equal to the names the templates use.
 */
#include "features/profile/ProfileRegistration.h"

#include "app/ui/UIClassRegistry.h"
#include "features/profile/ClanLevelTip.h"
#include "features/profile/ExpandLevelScrollView.h"
#include "features/profile/UIClanInfo.h"

namespace features::profile {

void ProfileRegistration::RegisterAll() {
    app::RegisterUIClassAndComponent<UIClanInfo>(UIClanInfo::kName);
    app::RegisterUIClassAndComponent<ExpandLevelScrollView>("ExpandLevelScrollView");
    app::RegisterUIClassAndComponent<ExpandLevelNode>("ExpandLevelNode");
    app::RegisterUIClassAndComponent<ClanLevelTip>("ClanLevelTip");
}

}  // namespace features::profile
