/*
 * Joins the arena module, the troop widgets and the duel screen, which reach one another through
 * hooks set here. One set carries the module's changes out to widgets and markers, the other lets
 * a widget read the running duel, and a last hook passes the skill button's press to the module.
 * The installed lambdas keep no duel or widget: they look it up when called, so one installation
 * serves one duel after another, and a call outside a duel gets an empty answer.
 */
#include "arena/screens/DuelUiRegistration.h"

#include <algorithm>

#include "app/ui/UIClassRegistry.h"
#include "arena/battle/ArenaCrowd.h"
#include "arena/battle/ArenaModule.h"
#include "arena/screens/ArenaTroopTip.h"
#include "arena/screens/ArenaTroopTips.h"
#include "arena/screens/DuelParts.h"
#include "arena/screens/SoldierTip.h"
#include "arena/screens/UIDuel.h"
#include "features/arena/ArenaInstance.h"
#include "world/objects/PlayerTroopData.h"
#include "world/screens/UIMapWidgets.h"

namespace arena::screens {
void DuelUiRegistration::RegisterAll() {
    app::RegisterUIClassAndComponent<UIDuel>(UIDuel::kName);
    app::RegisterUIClassAndComponent<ArenaTroopTips>("ArenaTroopTips");
    app::RegisterUIClassAndComponent<ArenaTroopTip>("ArenaTroopTip");
    app::RegisterUIClassAndComponent<SoldierTip>("SoldierTip");
}

void DuelUiRegistration::InstallHooks() {
    auto& arenaSide = battle::ArenaModule::widgetHooks();
    arenaSide.propertyChange = [](world::PlayerTroopData& troop, std::int32_t troopIndex, bool isSkill) {
        if (auto w = WidgetOf(troop)) w->PropertyChange_Arena(troopIndex, isSkill);
    };
    arenaSide.showArena = [](world::PlayerTroopData& troop) {
        if (auto w = WidgetOf(troop)) w->OnShow_Arena(troop.id);
    };
    arenaSide.soldierTip = [](const std::shared_ptr<engine::GameObject>& arrow) { ArenaTroopTips::AddSoldierTipToOpen(arrow); };

    auto& widgetSide = world::UIMapWidgets::hooks();
    // The table belongs to the module, and the local handle ends with this call, so the pointer is
    // good only while the module lives. Ask again instead of keeping it.
    widgetSide.arenaTroops = []() -> const world::ArenaTroopTable* {
        auto m = CurrentArena();
        return m ? &m->troops : nullptr;
    };
    widgetSide.arenaGameState = []() -> std::int32_t {
        auto m = CurrentArena();
        // No duel reads as state 0, so a caller can't tell it from a duel whose gameState is 0.
        return m ? static_cast<std::int32_t>(m->gameState) : 0;
    };
    widgetSide.troopPower = [](std::int32_t index) -> std::optional<std::int32_t> {
        auto* crowd = battle::Crowd();
        auto m = CurrentArena();
        // Empty means that no power can be read, which differs from a power of 0. The checks run
        // before the crowd is asked, so it never gets a negative index.
        if (!crowd || !m || index < 0) return std::nullopt;
        // A widget reads its troop's power a moment after the change: by then the duel may be over
        // or the troop gone from its slot, which the crowd then no longer holds (or gave another).
        const bool held = std::any_of(m->troops.begin(), m->troops.end(),
                                      [index](const auto& entry) { return entry.second && battle::IndexOf(*entry.second) == index; });
        if (!held) return std::nullopt;
        return crowd->GetTroopPower(index).first;
    };
    widgetSide.showPower = [](std::int64_t power) { return features::ArenaInstance::ShowPower(power); };

    // The screen's skill button casts the player's lightning on the module's target.
    UIDuel::hooks().useSkill = [](battle::ArenaModule& module) { module.UseSkill(); };
}

}  // namespace arena::screens
