/*
 * Connects the hero screens to the UI framework. RegisterAll makes their classes known by name,
 * and InstallHooks puts hero behaviour into the shared UI hooks, keeping the show hook that was
 * there before.
 */
#include "features/heroes/ui/HeroesUiRegistration.h"

#include "app/ui/UIClassRegistry.h"
#include "platform/engine/ComponentRegistry.h"
#include "features/heroes/TroopInstance.h"
#include "features/heroes/ui/HeroUpStar.h"
#include "features/heroes/ui/HeroUpStarPage.h"
#include "features/heroes/ui/UICompanionBG.h"
#include "features/heroes/ui/HeroDetailPage.h"
#include "features/heroes/ui/NewHeroListNode.h"
#include "features/heroes/ui/NewHeroListScrollView.h"
#include "features/heroes/ui/SelectPartnerItemNode.h"
#include "features/heroes/ui/SelectPartnerPage.h"
#include "features/heroes/ui/SelectPartnerScrollView.h"
#include "features/heroes/ui/UIHeroLevelUp.h"
#include "features/heroes/ui/UIHeroMain.h"
#include "features/heroes/ui/UIRecruit.h"
#include "features/heroes/ui/UITavern.h"
#include "platform/engine/GameObject.h"
#include "ui/UIKitHooks.h"

namespace features::heroes::ui {

void HeroesUiRegistration::RegisterAll() {
    // Classes that carry a kName are registered under it, the others under a literal that has to
    // be kept in step by hand.
    app::RegisterUIClassAndComponent<UIHeroLevelUp>(UIHeroLevelUp::kName);
    app::RegisterUIClassAndComponent<UITavern>(UITavern::kName);
    app::RegisterUIClassAndComponent<UIRecruit>(UIRecruit::kName);
    app::RegisterUIClassAndComponent<HeroDetailPage>("HeroDetailPage");
    app::RegisterUIClassAndComponent<NewHeroListScrollView>("NewHeroListScrollView");
    app::RegisterUIClassAndComponent<NewHeroListNode>("NewHeroListNode");
    app::RegisterUIClassAndComponent<UIHeroMain>(UIHeroMain::kName);
    app::RegisterUIClassAndComponent<HeroUpStarPage>("HeroUpStarPage");
    app::RegisterUIClassAndComponent<SelectPartnerPage>("SelectPartnerPage");
    app::RegisterUIClassAndComponent<SelectPartnerScrollView>("SelectPartnerScrollView");
    app::RegisterUIClassAndComponent<SelectPartnerItemNode>("SelectPartnerItemNode");
    // These two go into the component registry alone; HeroUpStar, for one, derives from
    // engine::Component and not from a UI class.
    engine::ComponentRegistry::Instance().Register<UICompanionBG>("UICompanionBG");
    engine::ComponentRegistry::Instance().Register<HeroUpStar>("HeroUpStar");
}

void HeroesUiRegistration::InstallHooks() {
    auto& hooks = ::ui::UIKitHooks::Current();
    // Copied before the hook is overwritten. Calling hooks.beforeShow from inside the new function
    // would call itself without end.
    auto previous = hooks.beforeShow;
    hooks.beforeShow = [previous](const std::string& screen, const std::shared_ptr<engine::GameObject>& go) {
        // The flag is set before the screen shows. The chain ends here for this screen: the
        // previous hook is not called, even when the object is null or has no UIRecruit.
        if (screen == UIRecruit::kName) {
            if (auto recruit = go ? go->GetComponent<UIRecruit>() : nullptr) recruit->useReviveCityId = true;
            return;
        }
        if (previous) previous(screen, go);
    };
    // Replaces an earlier function without calling it. The store is reached at the time of each
    // call, not when the hook is installed.
    hooks.soldierCount = [] { return TroopInstance::Instance().GetSoldierCount(); };
}

}  // namespace features::heroes::ui
