/*
 * Ties the city service classes to the names their templates use, all in one call that has to run
 * before a template relying on one of these names is bound.
 */
#include "features/cityservices/ui/CityServicesUiRegistration.h"

#include "app/ui/UIClassRegistry.h"
#include "features/cityservices/ui/ChooseMassif.h"
#include "features/cityservices/ui/ChooseMassif_NoSlider.h"
#include "features/cityservices/ui/ForgeEquipPartBtn.h"
#include "features/cityservices/ui/ForgeEquiptem.h"
#include "features/cityservices/ui/RecruitSoldierGridScrollView.h"
#include "features/cityservices/ui/RecruitSoldierNode.h"
#include "features/cityservices/ui/TaskGridScrollView.h"
#include "features/cityservices/ui/TaskNode.h"
#include "features/cityservices/ui/UIBlacksmithShop.h"
#include "features/cityservices/ui/UIBlacksmithShopPop.h"
#include "features/cityservices/ui/UIPlantTaskOrder_New.h"
#include "features/cityservices/ui/UIRecruitSoldier.h"
#include "features/cityservices/ui/UIRecruit_GetSoldier.h"

namespace features::cityservices {

// Each line pairs a type with a string, and the compiler does not check that they belong together.
// When adding a class, change both halves of a copied line, or the new type is registered under
// another one's name.
void CityServicesUiRegistration::RegisterAll() {
    app::RegisterUIClassAndComponent<UIRecruitSoldier>(UIRecruitSoldier::kName);
    app::RegisterUIClassAndComponent<UIRecruit_GetSoldier>(UIRecruit_GetSoldier::kName);
    // The templates know the string, not the C++ type: renaming the class alone leaves them
    // working, while changing this literal cuts them off.
    app::RegisterUIClassAndComponent<RecruitSoldierGridScrollView>("RecruitSoldierGridScrollView");
    app::RegisterUIClassAndComponent<RecruitSoldierNode>("RecruitSoldierNode");
    app::RegisterUIClassAndComponent<UIBlacksmithShop>(UIBlacksmithShop::kName);
    app::RegisterUIClassAndComponent<UIBlacksmithShopPop>(UIBlacksmithShopPop::kName);
    app::RegisterUIClassAndComponent<ForgeEquiptem>("ForgeEquiptem");
    app::RegisterUIClassAndComponent<ForgeEquipPartBtn>("ForgeEquipPartBtn");
    app::RegisterUIClassAndComponent<UIPlantTaskOrder_New>(UIPlantTaskOrder_New::kName);
    app::RegisterUIClassAndComponent<TaskGridScrollView>("TaskGridScrollView");
    app::RegisterUIClassAndComponent<TaskNode>("TaskNode");
    // Registration is all these two panels need for a template that carries them to be opened by
    // name.
    app::RegisterUIClassAndComponent<ChooseMassif>(ChooseMassif::kName);
    app::RegisterUIClassAndComponent<ChooseMassif_NoSlider>(ChooseMassif_NoSlider::kName);
}

}  // namespace features::cityservices
