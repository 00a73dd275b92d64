/*
 * Makes the login classes available by name and handles the main troop's entry into a map.
 * RegisterAll fills the registries, while InstallMapEntry separately hooks OnEnterMap to the
 * map-entry notice. From there an entry of the main troop into the world map stores the start
 * position and asks for the scene change.
 */
#include "features/login/LoginRegistration.h"

#include "app/scene/MapManager.h"
#include "app/state/GameInstance.h"
#include "app/ui/UIClassRegistry.h"
#include "features/login/LoginSettings.h"
#include "features/login/ServerInfoListPanel.h"
#include "features/login/ServerLists.h"
#include "features/login/OpeningVideoPlayer.h"
#include "features/login/UIDownload.h"
#include "features/login/UIOpenAnim_Video.h"
#include "features/login/UILoginChoose.h"
#include "features/login/UILoading.h"
#include "features/login/UILogin.h"
#include "features/login/UIReconnect.h"
#include "map.pb.h"
#include "platform/engine/ComponentRegistry.h"
#include "protocol/MsgCode.h"
#include "ui/UIKitRegistration.h"

namespace features::login {
namespace {

// Registers T under one name in both registries, so the same name finds the class as a screen and
// as a component.
template <class T>
void Both(const char* name) {
    app::UIClassRegistry::Instance().Register<T>(name);
    engine::ComponentRegistry::Instance().Register<T>(name);
}

// The map entry as the road needs it; the world map's own handler replaces this one.
void OnEnterMap(const std::shared_ptr<google::protobuf::Message>& message) {
    auto entry = std::dynamic_pointer_cast<msg::map::EnterMapNtf>(message);
    if (!entry) return;
    auto& game = app::GameInstance::Instance();
    // The id comes from a hook that may be unset; without it no entry can be matched to the main
    // troop, and it is ignored like one of another troop.
    const auto& mainTroop = game.hooks().mainTroopId;
    // Only the player's main troop enters; an entry of another troop changes nothing at all.
    if (!mainTroop || entry->troopid() != mainTroop()) {
        LoginSettings::Instance().Step("EnterMapNtf: troop " + std::to_string(entry->troopid()) +
                                       " is not the main troop; ignored");
        return;
    }
    // Stored before the map type is checked, so the main troop's entry into another kind of map
    // updates the time as well, though it starts no travel.
    game.remainHangOutTime = static_cast<float>(entry->remainhangouttime());
    if (entry->maptype() != msg::enums::worldMap) return;
    // Set before the travel is requested, so the position is already there when the scene change
    // begins. Only x and z come from the message; the height is fixed at 10.
    game.worldMapBootStartPos = engine::Vector3(entry->x(), 10.0f, entry->z());
    LoginSettings::Instance().Step("EnterMapNtf: troop " + std::to_string(entry->troopid()) + "; travelling to TheWorld");
    app::MapManager::Instance().TravelToScene("TheWorld", false);
}

}  // namespace

void LoginRegistration::RegisterAll() {
    ui::UIKitRegistration::RegisterAll();
    Both<UILogin>(UILogin::kName);
    Both<UILoading>(UILoading::kName);
    Both<UIReconnect>(UIReconnect::kName);
    Both<UIDownload>(UIDownload::kName);
    Both<UILoginChoose>(UILoginChoose::kName);
    Both<ServiceScrollView>("ServiceScrollView");
    Both<ServiceNode>("ServiceNode");
    Both<PlayerScrollView>("PlayerScrollView");
    Both<PlayerNode>("PlayerNode");
    Both<ServerInfoListPanel>(ServerInfoListPanel::kName);
    Both<UIOpenAnim_Video>(UIOpenAnim_Video::kName);
    // This one is a plain engine component rather than a screen, so it goes into the component
    // registry alone.
    engine::ComponentRegistry::Instance().Register<OpeningVideoPlayer>("OpeningVideoPlayer");
}

void LoginRegistration::InstallMapEntry() {
    // The flag is read at this moment only: turning it off later does not take out a handler that
    // is already installed.
    if (!LoginSettings::Instance().handleMapEntry) return;
    app::GameInstance::Instance().SetNoticeHandler(msg::MsgCode::Msg_Map_EnterMapNtf, &OnEnterMap);
}

}  // namespace features::login
