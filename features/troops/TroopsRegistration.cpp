#include "features/troops/TroopsRegistration.h"

#include "app/ui/UIClassRegistry.h"
#include "features/troops/UITroopsNew.h"

namespace features::troops {

void TroopsRegistration::RegisterAll() { app::RegisterUIClassAndComponent<UITroopsNew>(UITroopsNew::kName); }

}  // namespace features::troops
