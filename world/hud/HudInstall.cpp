#include "world/hud/HudInstall.h"

#include <optional>

#include "app/ui/UIClassRegistry.h"
#include "features/tasks/ui/TasksUiHooks.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "ui/UIFind.h"
#include "ui/UIKitHooks.h"
#include "ui/UIMain.h"
#include "world/hud/GotoRoot.h"
#include "world/hud/HUDGoto.h"
#include "world/hud/HudPart.h"
#include "world/hud/OuterCity.h"
#include "world/hud/OuterCityBtnList.h"
#include "world/hud/UIInCity.h"
#include "world/hud/UIInCityBtn.h"
#include "world/objects/WorldMapSeams.h"
#include "world/map/WorldMapHooks.h"
#include "world/objects/PickUpItem.h"
#include "world/objects/WorldObjects.h"

namespace world::hud {
namespace {

// The panel's node in the HUD root; its template carries no binding for it, so that the UI kit's
// own screens load without this library.
constexpr const char* kOuterCityPath = "Root/mOuterCity";
constexpr const char* kJoystickPath = "Root/mOuterCity/mJoystick";

}  // namespace

void InstallHud() {
    app::RegisterUIClassAndComponent<OuterCity>("OuterCity");
    app::RegisterUIClassAndComponent<OuterCityBtnList>("OuterCityBtnList");
    app::RegisterUIClassAndComponent<HUDGoto>("HUDGoto");
    app::RegisterUIClassAndComponent<GotoRoot>("GotoRoot");
    app::RegisterUIClassAndComponent<UIInCity>(UIInCity::kName);
    engine::ComponentRegistry::Instance().Register<UIInCityBtn>("UIInCityBtn");
    // The troop's moves scroll the mini map.
    world::WorldMapSeams::Current().hudMoveMap = [](const engine::Vector3& position) {
        if (auto panel = OuterCity::Instance()) panel->MoveMap(position);
    };
    auto& hooks = ui::UIKitHooks::Current();
    hooks.nextCheckBtnState = [] {
        if (auto list = OuterCityBtnList::inst()) list->NextCheckBtnState();
    };
    hooks.setOuterCity = [](const std::shared_ptr<engine::Component>&) {
        auto hud = ui::UIMain::Instance();
        if (!hud) return;
        // The panel hangs the button list and the teleport buttons on itself when shown.
        if (auto panel = BindPart<OuterCity>(hud->transform(), kOuterCityPath)) panel->OnShow(app::UIComponent::NoData());
    };
    // The guide overlay circles the HUD's stick for the joystick hint.
    features::tasks::TasksUiHooks::Current().joystickPosition = []() -> std::optional<engine::Vector3> {
        auto hud = ui::UIMain::Instance();
        auto stick = hud ? ui::UIFind::Node(hud->transform(), kJoystickPath) : nullptr;
        if (!stick) return std::nullopt;
        return stick->position();
    };
    // A chest the server drops for the player opens on the panel.
    world::MapHooks().openPickUpItem = [](std::int64_t id) {
        auto panel = OuterCity::Instance();
        auto pit = world::WorldObjects::Find<world::PickUpItem>(id);
        if (panel && pit) panel->OpenPickUpItem(pit);
    };
}

}  // namespace world::hud
