#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace engine {
class Component;
class GameObject;
class Transform;
}  // namespace engine

namespace ui {

// What the UI kit reads from, or hands to, the subsystems above it or not built yet (kingdoms,
// items, heroes and troops, the arena, the world map HUD, the guide). Each later subsystem fills
// its entries at start-up; the defaults do the least: no kingdom, no diamonds, screens
// opened without their preparation, item names
// as the item table's localised name. Main thread only.
struct UIKitHooks {
    // Kingdoms.
    std::function<std::int64_t()> playerKingdomId;
    // The shared opening of framed pop-ups (the kingdom store's animation): prepare, then play.
    std::function<void(const std::shared_ptr<engine::Transform>& screen)> openUIStart;
    std::function<void(const std::shared_ptr<engine::Transform>& screen)> openUIShow;

    // Items: the localised name, the player's diamonds, the reward pop-up.
    std::function<std::string(std::int32_t itemCfgId)> itemName;
    std::function<std::int64_t()> playerDiamonds;
    std::function<void(const std::map<std::int32_t, std::int32_t>& rewards)> showReward;
    // The shared sweep-light phases of the item store (sweeplight, sweeplight_bg).
    std::function<std::pair<float, float>()> sweepLightPhases;

    // Heroes and troops: the own troop's current and maximum soldier counts.
    std::function<std::pair<std::int32_t, std::int32_t>()> soldierCount;
    // The arena: the current rank and grade texts, and a power in K/M form.
    std::function<std::string()> arenaNowRank;
    std::function<std::string()> arenaNowGrade;
    std::function<std::string(std::int64_t value)> showPower;
    // Enters the arena duel.
    std::function<void()> enterArena;
    // Prepares a screen before its OnShow (the recruit screen takes its revive-city flag).
    std::function<void(const std::string& screen, const std::shared_ptr<engine::GameObject>& go)> beforeShow;

    // The world map HUD: the re-check after an unlock pop-up, and the outer-city part handed over
    // by the HUD root.
    std::function<void()> nextCheckBtnState;
    std::function<void(const std::shared_ptr<engine::Component>& outerCity)> setOuterCity;
    // Shows every part of the HUD root that others own (the chat strip, the outer city).
    std::function<void(const std::shared_ptr<engine::GameObject>& hudRoot)> showHudParts;

    // The guide: show the overlay with its hand at a point; close it; stop the new-player guide.
    std::function<void(const std::shared_ptr<engine::GameObject>& guide, std::int32_t x, std::int32_t y)> showGuideHand;
    std::function<void()> closeNewPlayerGuide;

    UIKitHooks();

    static UIKitHooks& Current();
    // Back to the defaults (also on a process reset).
    static void Reset();
};

}  // namespace ui
