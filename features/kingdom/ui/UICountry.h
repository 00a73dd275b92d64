#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace features::kingdom {

// The older overview of the player's kingdom: abbreviation and name, influence, king, members and
// the kingdom's description as its notice. Its feature buttons only say the kingdom system is
// under maintenance. Shown with 0 (visible, icon in place) or 1 (visible, icon ready to fly in); any
// other number leaves it transparent. Main thread.
class UICountry : public app::UIComponent {
public:
    static constexpr const char* kName = "UICountry";
    static constexpr const char* kMaintenance = "tips_kingdom_maintenance";

    UICountry() = default;
    UICountry(const UICountry&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void ShowData();
    // The icon fly-in: a copy of `icon` flies onto Icon, which then bursts away.
    void ShowIcon(const std::shared_ptr<engine::Image>& icon);
    void ShowTip();
    void OnButtonClick_mCheckBtn() {}
    void OnButtonClick_mReturnBtn();

    std::shared_ptr<engine::Text> mCountryTitle, mPowerText, mKingText, mTerritoryText, mNumberText, mDesc;
    std::shared_ptr<engine::Button> buttons[6];
    std::shared_ptr<engine::Button> mCheckBtn, mReturnBtn;
    std::shared_ptr<engine::Image> Icon;
    std::shared_ptr<engine::CanvasGroup> fader;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::kingdom
