#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace features::kingdom {

// The player's kingdom: name, flag and badge, power, king, owned cities and members on the left;
// on the right the member, territory or legion page (the pages are the screen parts at their paths).
// Opening asks for the legion list, the kingdom and the war relations, groups the owned cities for
// the territory page and shows the member page. The war, policy, settings and legion buttons only
// say the function is locked. Main thread.
class UICountryMain : public app::UIComponent {
public:
    static constexpr const char* kName = "UICountryMain";
    enum class KingdomPage : std::int32_t { None = 0, Territory = 1, Member = 2, Legion = 3 };

    UICountryMain() = default;
    UICountryMain(const UICountryMain&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void ShowData();

    KingdomPage NowKingdomPage() const { return nowKingdomPage; }
    // Switches the right-hand page: the old one fades out, the new one is shown and fades in.
    void SetNowKingdomPage(KingdomPage page);

    void OnButtonClick_mBtnSetting() { FunctionLocked(); }
    void OnButtonClick_mBtnPolicy() { FunctionLocked(); }
    void OnButtonClick_mBtnWar() { FunctionLocked(); }
    void OnButtonClick_mCorpsBtn() { FunctionLocked(); }
    void OnButtonClick_mMemberBtn() { SetNowKingdomPage(KingdomPage::Member); }
    void OnButtonClick_mTerritoryBtn() { SetNowKingdomPage(KingdomPage::Territory); }
    void OnButtonClick_mReturnBtn();

    struct Tab {
        std::shared_ptr<engine::Button> button;
        std::shared_ptr<engine::CanvasGroup> highlight;
        std::shared_ptr<engine::Text> onText;
        std::shared_ptr<engine::Text> offText;
    };
    // Territory, member, legion.
    std::array<Tab, 3> tabs;
    std::array<std::shared_ptr<engine::GameObject>, 4> pages;  // by KingdomPage
    std::shared_ptr<engine::Text> mCountryTitle, mPowerTitle, mPowerText, mKingTitle, mKingText, mTerritoryTitle,
        mTerritoryText, mNumberTitle, mNumberText, mWarText, mPolicyText, mSettingText, mTitle;
    std::shared_ptr<engine::Image> mFlagItemBG, mFlagItemImg;
    std::shared_ptr<engine::Button> mBtnWar, mBtnPolicy, mBtnSetting, mReturnBtn;
    std::shared_ptr<engine::GameObject> mTopResource;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void FunctionLocked();
    void FindPages();
    void ShowPage(KingdomPage page, bool show);

    KingdomPage nowKingdomPage = KingdomPage::None;
};

}  // namespace features::kingdom
