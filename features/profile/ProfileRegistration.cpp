#include "features/profile/ProfileRegistration.h"

#include "app/ui/UIClassRegistry.h"
#include "features/profile/ClanLevelTip.h"
#include "features/profile/ExpandLevelScrollView.h"
#include "features/profile/UIClanInfo.h"
#include "platform/engine/ComponentRegistry.h"

namespace features::profile {
namespace {

template <class T>
void Both(const char* name) {
    app::UIClassRegistry::Instance().Register<T>(name);
    engine::ComponentRegistry::Instance().Register<T>(name);
}

}  // namespace

void ProfileRegistration::RegisterAll() {
    Both<UIClanInfo>(UIClanInfo::kName);
    Both<ExpandLevelScrollView>("ExpandLevelScrollView");
    Both<ExpandLevelNode>("ExpandLevelNode");
    Both<ClanLevelTip>("ClanLevelTip");
}

}  // namespace features::profile
