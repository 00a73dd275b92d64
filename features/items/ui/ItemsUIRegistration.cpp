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
#include "platform/engine/ComponentRegistry.h"

namespace features::itemsui {
namespace {

template <class T>
void Both(const char* name) {
    app::UIClassRegistry::Instance().Register<T>(name);
    engine::ComponentRegistry::Instance().Register<T>(name);
}

}  // namespace

void ItemsUIRegistration::RegisterAll() {
    Both<ItemStar>("ItemStar");
    Both<StarRoot>("StarRoot");
    Both<ItemNode>("ItemNode");
    Both<ItemTypeBtn1>("ItemTypeBtn1");
    Both<RewardListScrollView>("RewardListScrollView");
    Both<RewardItemNode>("RewardItemNode");
    Both<TopResource>("TopResource");
    Both<BottomResource>("BottomResource");
    Both<TitleSlider>("TitleSlider");
}

}  // namespace features::itemsui
