// The joystick hint: once the map has loaded, a player who has never steered is shown the guide
// overlay circling the HUD's stick; the first steering stores that they have seen it.

#include <string>

#include "app/state/GameInstance.h"
#include "app/ui/UIManager.h"
#include "features/tasks/ui/UIGuide.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "world/hud/OuterCity.h"
#include "world/map/WorldMapModule.h"

namespace world::hud {
namespace {

std::string SeenKey() { return "JoystickTip" + std::to_string(app::GameInstance::Instance().mPID); }

}  // namespace

void OuterCity::UpdateJoystickTip() {
    if (joystickTipAsked_) return;
    auto module = WorldMapModule::Current();
    if (!module || (module->mapStatus & 2) == 0) return;
    joystickTipAsked_ = true;
    ShowJoystickTip();
}

void OuterCity::ShowJoystickTip() {
    if (engine::PlayerPrefs::GetInt(SeenKey()) == 1) return;
    app::GameInstance::Instance().JoystickTip = true;
    app::UIManager::Instance().ShowUIAsync(features::tasks::UIGuide::kName, [](const std::shared_ptr<engine::GameObject>& go) {
        if (!engine::Alive(go)) return;
        if (auto guide = go->GetComponent<features::tasks::UIGuide>()) guide->ShowJoystickMoveGuid();
    });
}

void OuterCity::StoreJoystickTipSeen() {
    auto& game = app::GameInstance::Instance();
    if (!game.JoystickTip) return;
    game.JoystickTip = false;
    engine::PlayerPrefs::SetInt(SeenKey(), 1);
    engine::PlayerPrefs::Save();
}

}  // namespace world::hud
