/*
 * Writes the five title and number pairs of the power panel from the string table and the troop
 * store, matching texts and values by position.
 */
#include "features/troops/TroopPowerPanel.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/tables/TableManager.h"
#include "features/heroes/TroopInstance.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/TextForm.h"

namespace features::troops {

void ShowTroopPowers(const PowerTexts& titles, const PowerTexts& numbers) {
    static constexpr const char* kTitles[5] = {"ui_troop_info_02", "ui_troop_info_03", "ui_troop_info_04", "ui_troop_info_05",
                                               "ui_troop_info_06"};
    const auto& store = heroes::TroopInstance::Instance();
    auto& tables = app::TableManager::Instance();
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (titles[i]) titles[i]->SetText(tables.GetLocalString(kTitles[i]));
        if (!numbers[i]) continue;
        // Entry 0 takes the heroes' power; the others use their position as the soldier kind, so
        // entry 2 reads soldierPower under key 2. The lookup uses find because the store is const
        // here and a kind may be absent.
        std::int64_t power = store.troopHeroPower;
        if (i > 0) {
            auto found = store.soldierPower.find(static_cast<std::int32_t>(i));
            power = found == store.soldierPower.end() ? std::int64_t{0} : found->second;
        }
        numbers[i]->SetText(platform::TextForm::Format(power));
    }
}

}  // namespace features::troops
