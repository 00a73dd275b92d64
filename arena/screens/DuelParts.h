#pragma once

#include <memory>

#include "app/scene/MapManager.h"
#include "arena/battle/ArenaModule.h"
#include "platform/engine/EngineObject.h"
#include "world/objects/PlayerTroopData.h"
#include "world/screens/UIMapWidgets.h"

namespace arena::screens {

// What the duel's screens read of the running duel. Main thread only.

// The duel the scene switcher holds; none outside a duel or before the switcher exists.
inline std::shared_ptr<battle::ArenaModule> CurrentArena() {
    if (!app::MapManager::Exists()) return nullptr;
    return std::dynamic_pointer_cast<battle::ArenaModule>(app::MapManager::Instance().ArenaModule());
}

// The troop's widget while it lives; none otherwise.
inline std::shared_ptr<world::UIMapWidgets> WidgetOf(const world::PlayerTroopData& troop) {
    auto w = std::dynamic_pointer_cast<world::UIMapWidgets>(troop.uiMapWidget);
    return engine::Alive(w) ? w : nullptr;
}

}  // namespace arena::screens
