/*
 * Finds the panel's labels, button and top cell by path under its own transform, and clears the
 * buy button's listeners on every show and hide so that none pile up.
 */
#include "features/items/ui/Right.h"

#include "features/items/ui/BagGridScrollView.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFind.h"

namespace features::itemsui {

void Right::OnStart() {
    auto root = transform();
    mBuyText = ui::UIFind::Get<engine::Text>(root, "BuyBtn/mBuyBtn/mBuyText");
    mBuyBtn = ui::UIFind::Get<engine::Button>(root, "BuyBtn/mBuyBtn");
    mPriceText = ui::UIFind::Get<engine::Text>(root, "BuyBtn/Price/mPriceText");
    mInfoTitleText = ui::UIFind::Get<engine::Text>(root, "Info/InfoTitle/mInfoTitleText");
    mBagItemNode = ui::UIFind::Get<BagItemNode>(root, "TopInfo/mBagItemNode");
    mObjName = ui::UIFind::Get<engine::Text>(root, "TopInfo/mObjName");
}

void Right::OnShow(const core::BoxedValue&) {
    if (mBuyBtn) {
        mBuyBtn->onClick.RemoveAllListeners();
        // Bound to a no-op, so a stale click from an earlier owner does nothing.
        mBuyBtn->onClick.AddListener([] {}, GetLifeToken());
    }
    // Looked up afresh on each show, so the field follows the component that sits at this path
    // now, not the one OnStart found.
    mBagItemNode = ui::UIFind::Get<BagItemNode>(transform(), "TopInfo/mBagItemNode");
}

void Right::OnHide() {
    if (mBuyBtn) mBuyBtn->onClick.RemoveAllListeners();
}

}  // namespace features::itemsui
