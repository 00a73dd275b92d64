#include "features/cityservices/ui/CityServicesUiRegistration.h"

#include "app/ui/UIClassRegistry.h"
#include "features/cityservices/ui/ForgeEquipPartBtn.h"
#include "features/cityservices/ui/ForgeEquiptem.h"
#include "features/cityservices/ui/RecruitSoldierGridScrollView.h"
#include "features/cityservices/ui/RecruitSoldierNode.h"
#include "features/cityservices/ui/UIBlacksmithShop.h"
#include "features/cityservices/ui/UIBlacksmithShopPop.h"
#include "features/cityservices/ui/UIRecruitSoldier.h"
#include "features/cityservices/ui/UIRecruit_GetSoldier.h"

namespace features::cityservices {

void CityServicesUiRegistration::RegisterAll() {
    app::RegisterUIClassAndComponent<UIRecruitSoldier>(UIRecruitSoldier::kName);
    app::RegisterUIClassAndComponent<UIRecruit_GetSoldier>(UIRecruit_GetSoldier::kName);
    app::RegisterUIClassAndComponent<RecruitSoldierGridScrollView>("RecruitSoldierGridScrollView");
    app::RegisterUIClassAndComponent<RecruitSoldierNode>("RecruitSoldierNode");
    app::RegisterUIClassAndComponent<UIBlacksmithShop>(UIBlacksmithShop::kName);
    app::RegisterUIClassAndComponent<UIBlacksmithShopPop>(UIBlacksmithShopPop::kName);
    app::RegisterUIClassAndComponent<ForgeEquiptem>("ForgeEquiptem");
    app::RegisterUIClassAndComponent<ForgeEquipPartBtn>("ForgeEquipPartBtn");
}

}  // namespace features::cityservices
