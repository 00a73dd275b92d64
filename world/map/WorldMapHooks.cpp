/*
 * Holds one shared set of callbacks through which the world map reaches parts outside it. Its
 * constructor gives every slot a callable body, so callers such as ChangeRegion invoke the slots
 * without testing them first.
 */
#include "world/map/WorldMapHooks.h"

#include "platform/runtime/DroppedOnReset.h"

namespace world {

WorldMapHooks::WorldMapHooks()
    : scaleMap([](float) {}),
      moveMap([](const engine::Vector3&) {}),
      openPickUpItem([](std::int64_t) {}),
      showWidget([](const std::shared_ptr<engine::GameObject>&, std::int64_t) {}),
      hideWidgetHp([](const std::shared_ptr<engine::GameObject>&) {}),
      playerKingdomId([] { return std::int64_t{0}; }),
      regionsInKingdom([](std::int64_t) { return std::vector<std::int32_t>{}; }),
      setAutoGoing([](bool) {}) {}

WorldMapHooks& MapHooks() {
    return platform::DroppedOnReset<WorldMapHooks>::Instance("world.WorldMapHooks");
}

// Sets the whole group anew, not only the filled members: a slot left empty in hooks goes back to
// its default even if an earlier call had filled it. Two partial installs therefore don't add up.
void InstallWorldMapHooks(WorldMapHooks hooks) {
    WorldMapHooks& current = MapHooks();
    const WorldMapHooks defaults;
    auto take = [](auto& slot, auto& given, const auto& fallback) { slot = given ? std::move(given) : fallback; };
    take(current.scaleMap, hooks.scaleMap, defaults.scaleMap);
    take(current.moveMap, hooks.moveMap, defaults.moveMap);
    take(current.openPickUpItem, hooks.openPickUpItem, defaults.openPickUpItem);
    take(current.showWidget, hooks.showWidget, defaults.showWidget);
    take(current.hideWidgetHp, hooks.hideWidgetHp, defaults.hideWidgetHp);
    take(current.playerKingdomId, hooks.playerKingdomId, defaults.playerKingdomId);
    take(current.regionsInKingdom, hooks.regionsInKingdom, defaults.regionsInKingdom);
    take(current.setAutoGoing, hooks.setAutoGoing, defaults.setAutoGoing);
}

}  // namespace world
