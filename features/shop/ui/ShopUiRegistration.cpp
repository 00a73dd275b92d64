/*
 * Registers the market screen under UIShop::kName and its lists, cells and detail panel under
 * their class names. The names are plain strings that the compiler does not check against the
 * classes, so a renamed class needs its string looked at too.
 */
#include "features/shop/ui/ShopUiRegistration.h"

#include "app/ui/UIClassRegistry.h"
#include "features/shop/ui/ShopItemScrollView.h"
#include "features/shop/ui/ShopRightInfo.h"
#include "features/shop/ui/ShopTabScrollView.h"
#include "features/shop/ui/UIShop.h"

namespace features::shop {

void ShopUiRegistration::RegisterAll() {
    app::RegisterUIClassAndComponent<UIShop>(UIShop::kName);
    app::RegisterUIClassAndComponent<ShopItemScrollView>("ShopItemScrollView");
    app::RegisterUIClassAndComponent<ShopItemNode>("ShopItemNode");
    app::RegisterUIClassAndComponent<ShopTabScrollView>("ShopTabScrollView");
    app::RegisterUIClassAndComponent<ShopTabNode>("ShopTabNode");
    app::RegisterUIClassAndComponent<ShopRightInfo>("ShopRightInfo");
    app::RegisterUIClassAndComponent<ShopRightItemNode>("ShopRightItemNode");
}

}  // namespace features::shop
