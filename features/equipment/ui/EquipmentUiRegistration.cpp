/*
 * Ties the equipment page, the change dialog and the lists, nodes and panels they are built from
 * to the names they are looked up by, in one call that keeps no state here.
 */
#include "features/equipment/ui/EquipmentUiRegistration.h"

#include "app/ui/UIClassRegistry.h"
#include "features/equipment/ui/EquipPop.h"
#include "features/equipment/ui/EquipScrollView.h"
#include "features/equipment/ui/HeroEquipChangeScrollView.h"
#include "features/equipment/ui/HeroEquipPage.h"
#include "features/equipment/ui/UICompanionChangeEquip.h"

namespace features::equipment {

void EquipmentUiRegistration::RegisterAll() {
    // The names are string literals apart from the dialog's kName, so renaming a C++ class leaves
    // the text that templates and bindings use unchanged.
    app::RegisterUIClassAndComponent<HeroEquipPage>("HeroEquipPage");
    app::RegisterUIClassAndComponent<UICompanionChangeEquip>(UICompanionChangeEquip::kName);
    app::RegisterUIClassAndComponent<HeroEquipChangeScrollView>("HeroEquipChangeScrollView");
    app::RegisterUIClassAndComponent<HeroEquipChangeNode>("HeroEquipChangeNode");
    app::RegisterUIClassAndComponent<EquipPop>("EquipPop");
    app::RegisterUIClassAndComponent<EquipCurrent>("EquipCurrent");
    app::RegisterUIClassAndComponent<EquipScrollView>("EquipScrollView");
    app::RegisterUIClassAndComponent<EquipNode>("EquipNode");
    app::RegisterUIClassAndComponent<EquipSell>("EquipSell");
}

}  // namespace features::equipment
