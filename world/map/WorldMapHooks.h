#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Vector3.h"

namespace world {

// What the world map asks of parts that stand above it or are not built yet: the map HUD, the
// troop widget, the kingdom and city stores and the goto locator. Every default does nothing (or
// answers "none"), so the map runs without them; the composition root and tests fill them.
struct WorldMapHooks {
    // The map HUD (mini map and pick-up card).
    std::function<void(float zoom)> scaleMap;
    std::function<void(const engine::Vector3& position)> moveMap;
    std::function<void(std::int64_t pickUpId)> openPickUpItem;
    // The troop widget ("UIMapWidgets"): bound to its world object once it has loaded; its power bar hidden.
    std::function<void(const std::shared_ptr<engine::GameObject>& widget, std::int64_t id)> showWidget;
    std::function<void(const std::shared_ptr<engine::GameObject>& widget)> hideWidgetHp;
    // The kingdom store's player kingdom (0 or below: none) and the city store's regions of a kingdom.
    std::function<std::int64_t()> playerKingdomId;
    std::function<std::vector<std::int32_t>(std::int64_t kingdomId)> regionsInKingdom;
    // The goto locator: the own troop walks a path the server gave.
    std::function<void(bool)> setAutoGoing;

    WorldMapHooks();
};

// The hooks in use; InstallWorldMapHooks replaces them (an empty member keeps its default).
WorldMapHooks& MapHooks();
void InstallWorldMapHooks(WorldMapHooks hooks);

}  // namespace world
