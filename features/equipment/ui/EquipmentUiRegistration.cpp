#include "features/equipment/ui/EquipmentUiRegistration.h"

#include "app/ui/UIClassRegistry.h"
#include "features/equipment/ui/HeroEquipPage.h"

namespace features::equipment {

void EquipmentUiRegistration::RegisterAll() { app::RegisterUIClassAndComponent<HeroEquipPage>("HeroEquipPage"); }

}  // namespace features::equipment
