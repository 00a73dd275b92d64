#pragma once

#include <memory>

#include "app/ui/UIComponent.h"
#include "platform/engine/Vector3.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace world::hud {

// The HUD's teleport buttons: a fold button that brings out two buttons, one teleporting the troop
// to the player's revive city and one to the capital of the player's kingdom (TransferToCityReq
// 5037). Its start shows it; clicks live from OnShow to OnHide (also run on destroy). Main thread
// only.
class HUDGoto : public app::UIComponent {
public:
    static constexpr float kFoldSeconds = 0.35f;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    // The teleport buttons' titles in the current language (at start and after a switch).
    void Language_Changed();

    // Brings the two buttons out to their laid-out places or folds them into the panel's origin.
    void ShowBtn(bool show);
    void OnButtonClick_mGotoBtn() { ShowBtn(!showBtn); }
    void OnButtonClick_mGotoBirth();
    void OnButtonClick_mGotoMainCity();

    std::shared_ptr<engine::Button> mGotoBtn;
    std::shared_ptr<engine::Text> mBagText;
    std::shared_ptr<engine::Button> mGotoBirth;
    std::shared_ptr<engine::Button> mGotoMainCity;
    bool showBtn = false;
    engine::Vector3 mGotoBirth_Pos;
    engine::Vector3 mGotoMainCity_Pos;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void Place(const std::shared_ptr<engine::Button>& button, const engine::Vector3& home, bool show, bool animate);
};

}  // namespace world::hud
