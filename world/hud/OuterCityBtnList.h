#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <tsl/ordered_map.h>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace world::hud {

// The HUD's feature buttons in the two right-hand corners. Which of the nine unlockable buttons
// show follows the unlock pass of the button-state store; a button that has just become available
// is announced by the tip layer's unlock pop-up, one per pass, and the pop-up's end asks for the
// next pass. Two badges: the soldier count on the troops button and the new-hero mark.
//
// A part of the HUD, shown with the HUD; its clicks and bus subscriptions live from OnShow to
// OnHide (also run on destroy). Main thread only.
class OuterCityBtnList : public app::UIComponent {
public:
    // The live list: the one started last, none once it is destroyed.
    static std::shared_ptr<OuterCityBtnList> inst();
    // Shows the unlock pop-up for a button id; the default asks the tip layer. Tests replace it.
    static std::function<void(std::int32_t buttonId)>& showBtnUnlock();

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    // A new unlock pass (after the pop-up, a city change, the arena lobby, a chapter reward).
    void NextCheckBtnState() { CheckBtnState(); }
    void CheckBtnState();

    void HUD_NewHero();
    void HUD_MainInfoChange();
    // Labels the buttons and badges in the current language (at start and after a switch).
    void Language_Changed();

    std::shared_ptr<engine::Text> mHeroTipText;
    std::shared_ptr<engine::Image> mHeroTipBG;
    std::shared_ptr<engine::Text> mCompanionText;
    std::shared_ptr<engine::Button> mCompanionBtn;
    std::shared_ptr<engine::Text> mBagText;
    std::shared_ptr<engine::Button> mBagBtn;
    std::shared_ptr<engine::Text> mSoldierTipText;
    std::shared_ptr<engine::Image> mSoldierTipBG;
    std::shared_ptr<engine::Text> mTeamText;
    std::shared_ptr<engine::Button> mTeamBtn;
    std::shared_ptr<engine::Text> mFamilyText;
    std::shared_ptr<engine::Button> mFamilyBtn;
    std::shared_ptr<engine::Button> mFoldBtn;
    std::shared_ptr<engine::Transform> mFold;
    std::shared_ptr<engine::Transform> mRightBottom;
    std::shared_ptr<engine::Text> mHeroText;
    std::shared_ptr<engine::Button> mHeroBtn;
    std::shared_ptr<engine::Text> mArenaLevelText2;
    std::shared_ptr<engine::Text> mArenaLevelText1;
    std::shared_ptr<engine::Image> mArenaLevelBG;
    std::shared_ptr<engine::Text> mArenaText;
    std::shared_ptr<engine::Button> mArenaBtn;
    std::shared_ptr<engine::Transform> mRightTop;

    // Button id -> its object (none where the HUD lacks it), in the order of every pass.
    tsl::ordered_map<std::int32_t, std::shared_ptr<engine::GameObject>> DicBtn;
    std::int32_t last_soldier_count = 0;

protected:
    void OnDestroy() override;

private:
    void Open(const char* screen);
    void HideHeroBadge();
};

}  // namespace world::hud
