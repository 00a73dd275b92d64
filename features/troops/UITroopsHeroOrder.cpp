/*
 * Picks heroes into the store's working fields, with the widgets found once at start and the click
 * handlers bound on each show. OnShow refills the working fields from the current heroes before it
 * shows the list, and UIHeroOrderIsMain in the store decides the title. All three buttons end in
 * Close.
 */
#include "features/troops/UITroopsHeroOrder.h"

#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "features/heroes/TroopInstance.h"
#include "features/troops/HeroOrderScrollView.h"
#include "features/troops/TroopClicks.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "protocol/public_structs.pb.h"
#include "ui/UIFind.h"
#include "ui/UIKitHooks.h"

namespace features::troops {

void UITroopsHeroOrder::OnStart() {
    auto root = transform();
    mConfimText = ::ui::UIFind::Get<engine::Text>(root, "Root/mConfimBtn/mConfimText");
    mConfimBtn = ::ui::UIFind::Get<engine::Button>(root, "Root/mConfimBtn");
    mCancelText = ::ui::UIFind::Get<engine::Text>(root, "Root/mCancelBtn/mCancelText");
    mCancelBtn = ::ui::UIFind::Get<engine::Button>(root, "Root/mCancelBtn");
    mHeroOrderScrollView = ::ui::UIFind::Get<HeroOrderScrollView>(root, "Root/mHeroOrderScrollView");
    mTitle = ::ui::UIFind::Get<engine::Text>(root, "Root/Title/mTitle");
    mCloseBtn = ::ui::UIFind::Get<engine::Button>(root, "Root/Title/mCloseBtn");
    // The hook is optional and runs after the lookups; an unset one is skipped, as in OnShow.
    if (const auto& start = ::ui::UIKitHooks::Current().openUIStart) start(root);
}

void UITroopsHeroOrder::OnShow(const core::BoxedValue&) {
    auto root = transform();
    mHeroOrderScrollView = ::ui::UIFind::Get<HeroOrderScrollView>(root, "Root/mHeroOrderScrollView");
    BindClick(*this, mConfimBtn, &UITroopsHeroOrder::OnButtonClick_mConfimBtn);
    BindClick(*this, mCancelBtn, &UITroopsHeroOrder::OnButtonClick_mCancelBtn);
    BindClick(*this, mCloseBtn, &UITroopsHeroOrder::OnButtonClick_mCloseBtn);
    if (const auto& show = ::ui::UIKitHooks::Current().openUIShow) show(root);
    auto& store = heroes::TroopInstance::Instance();
    // Both fields are refilled before the list's OnShow below, so picks left from an earlier
    // opening don't reach it. A main hero with cfgid 7 gives MainHeroOrder 7.
    store.ListViceHeroOrder = store.ListViceHero;
    // Without a main hero nothing is picked in main mode.
    store.MainHeroOrder = store.MainHero ? static_cast<std::int64_t>(store.MainHero->cfgid()) : 0;
    if (mHeroOrderScrollView) mHeroOrderScrollView->OnShow(NoData());
    if (mTitle) mTitle->SetText(app::TableManager::Instance().GetLocalString(store.UIHeroOrderIsMain ? "ui_troop_order_title_main" : "ui_troop_order_title_vice"));
}

// OnShow makes no bus subscriptions, so no shown flag is needed and a second run from the destroy
// changes nothing.
void UITroopsHeroOrder::OnHide() {
    for (const auto& b : {mConfimBtn, mCancelBtn, mCloseBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
}

void UITroopsHeroOrder::Close() { app::UIManager::Instance().CloseUI(kName); }

}  // namespace features::troops
