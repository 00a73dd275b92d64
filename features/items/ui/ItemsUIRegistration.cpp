/*
 * Registers the item feature's interface classes by name in one pass, so that templates can attach
 * them and bindings can find them. RegisterAll keeps no state of its own: it makes one
 * registration call per class and then installs the reward screen's hook. It has to run before
 * those names are first looked up.
 */
#include "features/items/ui/ItemsUIRegistration.h"

#include "app/ui/UIClassRegistry.h"
#include "platform/engine/ComponentRegistry.h"
#include "features/items/ui/BagGridScrollView.h"
#include "features/items/ui/BagSlider.h"
#include "features/items/ui/BottomResource.h"
#include "features/items/ui/GetResTip.h"
#include "features/items/ui/ItemInfo.h"
#include "features/items/ui/ItemInfoVariants.h"
#include "features/items/ui/ItemNode.h"
#include "features/items/ui/ItemStar.h"
#include "features/items/ui/ItemTypeBtn1.h"
#include "features/items/ui/LeftTabScrollView.h"
#include "features/items/ui/RewardItemNode.h"
#include "features/items/ui/RewardListScrollView.h"
#include "features/items/ui/Right.h"
#include "features/items/ui/RightInfo.h"
#include "features/items/ui/StarRoot.h"
#include "features/items/ui/StorageGridScrollView.h"
#include "features/items/ui/TitleSlider.h"
#include "features/items/ui/TopResource.h"
#include "features/items/ui/UIAddPhysical.h"
#include "features/items/ui/UIBag.h"
#include "features/items/ui/UIBagNew.h"
#include "features/items/ui/UIReward.h"
#include "features/items/ui/UIStorage.h"

namespace features::itemsui {

void ItemsUIRegistration::RegisterAll() {
    // The literal is the lookup key, so it must match the name the templates carry; renaming the
    // C++ class alone leaves the key as it is.
    app::RegisterUIClassAndComponent<ItemStar>("ItemStar");
    app::RegisterUIClassAndComponent<StarRoot>("StarRoot");
    app::RegisterUIClassAndComponent<ItemNode>("ItemNode");
    app::RegisterUIClassAndComponent<ItemTypeBtn1>("ItemTypeBtn1");
    app::RegisterUIClassAndComponent<RewardListScrollView>("RewardListScrollView");
    app::RegisterUIClassAndComponent<RewardItemNode>("RewardItemNode");
    app::RegisterUIClassAndComponent<TopResource>("TopResource");
    app::RegisterUIClassAndComponent<BottomResource>("BottomResource");
    app::RegisterUIClassAndComponent<TitleSlider>("TitleSlider");
    // The screens register under their own kName constant, so a change to that constant reaches
    // the key here too.
    app::RegisterUIClassAndComponent<UIReward>(UIReward::kName);
    app::RegisterUIClassAndComponent<UIAddPhysical>(UIAddPhysical::kName);
    app::RegisterUIClassAndComponent<UIBagNew>(UIBagNew::kName);
    app::RegisterUIClassAndComponent<BagGridScrollView>("BagGridScrollView");
    app::RegisterUIClassAndComponent<BagItemNode>("BagItemNode");
    app::RegisterUIClassAndComponent<LeftTabScrollView>("LeftTabScrollView");
    // Row nodes are registered apart from their list. LeftTabScrollView looks for a
    // LeftTabItemNode on each copy of its template and skips a copy without one, so dropping this
    // line would leave the column without working tabs.
    app::RegisterUIClassAndComponent<LeftTabItemNode>("LeftTabItemNode");
    app::RegisterUIClassAndComponent<RightInfo>("RightInfo");
    app::RegisterUIClassAndComponent<GetResTip>("GetResTip");
    app::RegisterUIClassAndComponent<ItemInfo>("ItemInfo");
    app::RegisterUIClassAndComponent<ItemInfo_TypeEquip>("ItemInfo_TypeEquip");
    app::RegisterUIClassAndComponent<ItemInfo_TypeItem>("ItemInfo_TypeItem");
    app::RegisterUIClassAndComponent<ItemInfo_TypeKnowledge>("ItemInfo_TypeKnowledge");
    app::RegisterUIClassAndComponent<UIStorage>(UIStorage::kName);
    app::RegisterUIClassAndComponent<UIBag>(UIBag::kName);
    app::RegisterUIClassAndComponent<StorageGridScrollView>("StorageGridScrollView");
    app::RegisterUIClassAndComponent<StorageItemNode>("StorageItemNode");
    app::RegisterUIClassAndComponent<RewardItem>("RewardItem");
    // Goes to the engine's component registry alone, so the name can be attached as a component
    // but is not entered in the class registry here.
    engine::ComponentRegistry::Instance().Register<UIRewardMask>("UIRewardMask");
    app::RegisterUIClassAndComponent<BagSlider>("BagSlider");
    app::RegisterUIClassAndComponent<Right>("Right");
    // Comes last, when UIReward and the parts above are already registered.
    UIReward::InstallHook();
}

}  // namespace features::itemsui
