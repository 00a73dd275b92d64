#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class GameObject;
class Graphic;
class Image;
class Text;
}  // namespace engine
namespace msg::troop {
class TroopDetailInfoNtf;
}
namespace msg::structs {
class SoldierInfo;
}

namespace features::troops {

class TroopHeroTab;

// The troop screen: one troop at a time (the main troop on opening), the troop slot list, the hero
// and soldier tabs with their pages, and the hero chooser that slides in. It asks for the shown
// troop's details (1311), keeps the store's soldier map sorted (most upgrades first, then higher
// level, then lower kind), shows the soldiers' upgrade count on the soldier tab and slides the
// chooser. The pages are screen parts at their paths; a page not built is simply absent.
//
// One page at most takes touches at a time, and only while it can be seen: neither stands active
// before a tab tap or the first details choose one, a page going out takes none from the moment
// it starts to fade (and goes inactive when faded), and a page coming in takes them once its fade
// has begun to show it. Details after the first keep the page shown.
//
// Main thread only; OnHide (also run by the destroy) drops every listener and subscription.
class UITroopsNew : public app::UIComponent {
public:
    static constexpr const char* kName = "UITroopsNew";
    enum class UITroopNew_Page : std::int32_t { NoPage = 0, HeroPage = 1, SoldierPage = 2 };

    UITroopsNew() = default;
    UITroopsNew(const UITroopsNew&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    UITroopNew_Page TroopNew_Page() const { return troopNew_Page; }
    void SetTroopNew_Page(UITroopNew_Page value);
    void ShowChooseHeroPage(bool show);
    void ChooseHero(std::int32_t) { ShowChooseHeroPage(true); }
    void ShowSoliderRedHotNum();
    void TroopDetailInfoNtf(std::shared_ptr<msg::troop::TroopDetailInfoNtf> message);
    void TroopIndex_Choose();
    void TroopRefresh();

    void OnButtonClick_mHeroBtn() { SetTroopNew_Page(UITroopNew_Page::HeroPage); }
    void OnButtonClick_mSoldierBtn() { SetTroopNew_Page(UITroopNew_Page::SoldierPage); }
    void OnButtonClick_mReturnBtn();
    void OnButtonClick_mRewriteBtn() {}

    // The soldiers in the order the screen keeps them; false (and `out` untouched) when a soldier
    // has no Soldier row or a kind comes twice.
    static bool SortSoldiers(const msg::troop::TroopDetailInfoNtf& message,
                             std::vector<const msg::structs::SoldierInfo*>& out);

    std::shared_ptr<engine::Text> mTitle, mRedNumber, mSoldierBtnText, mHeroBtnText, mUpText, mSliderTitle;
    std::shared_ptr<engine::Button> mRewriteBtn, mSoldierBtn, mHeroBtn, mReturnBtn;
    std::shared_ptr<engine::GameObject> mRedPoint;
    std::shared_ptr<engine::Image> mSoldierBtnIcon, mHeroBtnIcon;
    std::shared_ptr<app::UIComponent> mChooseHeroPage, mTroopListScrollView, mHeroTroopPage, mSoldierTroopPage;
    UITroopNew_Page troopNew_Page = UITroopNew_Page::NoPage;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void FindParts();
    void Appear(const std::shared_ptr<app::UIComponent>& page);
    // The controls the chooser's panel lies over (the return button, the tabs, the troop slots)
    // take no press while it is in and take them again as it slides out.
    void CoverLeft(bool covered);
    std::shared_ptr<TroopHeroTab> HeroTab() const;
    bool shown_ = false;
    bool chooserIn_ = false;
};

}  // namespace features::troops
