#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace features::heroes::ui {

class NewHeroListScrollView;

// The hero screen: the hero list, four tab buttons and one of three pages for the chosen hero
// (Info: the detail page, Equip: the equipment page, Star: the star-up page), and the partner page
// that slides in from the left. The chosen hero is the store's HeroAllChoose; the screen and its
// pages redraw on HeroList_Choose. While the store's UIHeroMainBanBtn is set (a star-up under way)
// the menu, tab and return buttons do nothing.
//
// The pages are reached as screen parts at their paths, so a page whose class is not built yet is
// simply absent. Main thread only; OnHide (also run by the destroy) drops every listener and
// subscription, and every subscriber of HeroEquipChange.
class UIHeroMain : public app::UIComponent {
public:
    static constexpr const char* kName = "UIHeroMain";
    enum class UIHeroMainTab : std::int32_t { None = 0, Info = 1, Equip = 2, Star = 3 };

    UIHeroMain() = default;
    UIHeroMain(const UIHeroMain&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void ShowSelectPartnerPage(bool show);
    void HeroList_Choose();
    void CheckRedPoint();
    // The two tab dots for the chosen hero: {equipment, star-up}; none without a chosen hero.
    static std::pair<bool, bool> TabDots();

    void OnButtonClick_mMenuBtn();
    void OnButtonClick_mUpStarBtn();
    void OnButtonClick_mEquipBtn();
    void OnButtonClick_mArtifactBtn() {}
    void OnButtonClick_mAttributeBtn();
    void OnButtonClick_mReturnBtn();

    UIHeroMainTab tab() const { return uIHeroMainTab; }
    // The colours of a selected and an unselected tab button.
    static constexpr float kSelected[3] = {194.0f / 255.0f, 185.0f / 255.0f, 154.0f / 255.0f};
    static constexpr float kUnselected[3] = {151.0f / 255.0f, 160.0f / 255.0f, 173.0f / 255.0f};

    std::shared_ptr<engine::Text> mTitle, mUpStarText, mEquipText, mArtifactText, mAttributeText;
    std::shared_ptr<app::UIComponent> mSelectPartnerPage, mHeroUpStarPage, mHeroEquipPage, mHeroDetailPage;
    std::shared_ptr<engine::Button> mMenuBtn, mUpStarBtn, mEquipBtn, mArtifactBtn, mAttributeBtn, mReturnBtn;
    std::shared_ptr<NewHeroListScrollView> mNewHeroListScrollView;
    UIHeroMainTab uIHeroMainTab = UIHeroMainTab::None;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void SetTab(UIHeroMainTab value);
    void ShowHeroMainTab();
    void ShowHeroMainTabBtn(const std::shared_ptr<engine::Button>& button, bool selected);
    void ShowHeroMainPage(bool refresh);
    void showHeroMainPage(const std::shared_ptr<app::UIComponent>& page, bool current, bool refresh);
    void ShowBG();
    void FindPages();
    void SetPageOwner(const std::shared_ptr<app::UIComponent>& page);
    bool shown_ = false;
};

}  // namespace features::heroes::ui
