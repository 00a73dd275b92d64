#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace ui {

// Seven HUD buttons that open the main feature screens, with a new-hero badge that pulses after
// heroes are gained and a soldier counter that pops up when the troop's soldier count changes.
// Bound to a layout object by name. Main thread only.
class RightTopBtns : public app::UIComponent {
public:
    RightTopBtns() = default;
    RightTopBtns(const RightTopBtns&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void HUD_NewHero();
    void HUD_MainInfoChange();
    // The captions in the current language (at start and after a switch).
    void Language_Changed();

    std::shared_ptr<engine::Text> mHeroText, mArenaLevelText2, mArenaLevelText1, mArenaText, mPVPText, mGuildText,
        mSoldierTipText, mTeamText, mHeroTipText, mCompanionText, mTerritoryText;
    std::shared_ptr<engine::Image> mArenaLevelBG, mSoldierTipBG, mHeroTipBG;
    std::shared_ptr<engine::Button> mHeroBtn, mArenaBtn, mPVPBtn, mGuildBtn, mTeamBtn, mCompanionBtn, mTerritoryBtn;
    std::int32_t last_soldier_count = 0;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void HideHeroBadge();
    void Open(const char* screen);
};

}  // namespace ui
