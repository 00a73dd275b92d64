#include "features/items/ui/ItemsUIRegistration.h"

#include "app/ui/UIClassRegistry.h"
#include "features/items/ui/BottomResource.h"
#include "features/items/ui/ItemNode.h"
#include "features/items/ui/ItemStar.h"
#include "features/items/ui/ItemTypeBtn1.h"
#include "features/items/ui/RewardItemNode.h"
#include "features/items/ui/RewardListScrollView.h"
#include "features/items/ui/StarRoot.h"
#include "features/items/ui/TitleSlider.h"
#include "features/items/ui/TopResource.h"

namespace features::itemsui {

void ItemsUIRegistration::RegisterAll() {
    app::RegisterUIClassAndComponent<ItemStar>("ItemStar");
    app::RegisterUIClassAndComponent<StarRoot>("StarRoot");
    app::RegisterUIClassAndComponent<ItemNode>("ItemNode");
    app::RegisterUIClassAndComponent<ItemTypeBtn1>("ItemTypeBtn1");
    app::RegisterUIClassAndComponent<RewardListScrollView>("RewardListScrollView");
    app::RegisterUIClassAndComponent<RewardItemNode>("RewardItemNode");
    app::RegisterUIClassAndComponent<TopResource>("TopResource");
    app::RegisterUIClassAndComponent<BottomResource>("BottomResource");
    app::RegisterUIClassAndComponent<TitleSlider>("TitleSlider");
}

}  // namespace features::itemsui
