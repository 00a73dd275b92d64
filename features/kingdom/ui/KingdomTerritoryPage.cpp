/*
 * Runs the territory page with its two buttons, a grouped list and a folding row list. Start looks
 * up the parts and builds the grouped list once from the city owners; a show binds the buttons,
 * resets the fold states and then draws the row list. OnStart has to come first, since OnShow
 * binds the buttons found there. OnHide undoes the two bindings.
 */
#include "features/kingdom/ui/KingdomTerritoryPage.h"

#include "features/city/CityInstance.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/kingdom/ui/KingdomCities.h"
#include "features/kingdom/ui/KingdomTerritoryComScrollView.h"
#include "features/kingdom/ui/KingdomTerritoryScrollView.h"
#include "features/kingdom/ui/KingdomUiParts.h"

namespace features::kingdom {

void KingdomTerritoryPage::OnStart() {
    auto root = transform();
    mAddBtn = parts::Get<engine::Button>(root, "mCoin/mAddBtn");
    mManageCorpsBtn_0ce13ef50737449b88d18d4c3538eb89 =
        parts::Get<engine::Button>(root, "mManageCorpsBtn_0ce13ef50737449b88d18d4c3538eb89");
    mKingdomTerritoryScrollView = parts::Get<KingdomTerritoryScrollView>(root, "mKingdomTerritoryScrollView");
    auto list = parts::Get<KingdomTerritoryComScrollView>(root, "mKingdomTerritoryComScrollView");
    // The buttons and the row list are looked up before this point, so a layout without the
    // grouped list still gets them.
    if (!list) return;
    list->OnStart();
    const std::int64_t kingdom = KingdomInstance::Instance().PlayerKingdomId;
    // Groups are added from type 5 down to 1, also for a type without cities. Each type walks the
    // whole owner map again, so the map is read five times.
    for (std::int32_t type = 5; type >= 1; --type) {
        auto group = list->AddGroupCanvas(core::BoxedValue::From<std::int32_t>(type));
        for (const auto& [city, owner] : CityInstance::Instance().DicCityOwner) {
            if (owner != kingdom) continue;
            const auto* row = KingdomCities::Row(city);
            // A city without a table row, or with a type outside 1 to 5, gets no node.
            if (row && row->type() == type) list->AddNodeCanvas(core::BoxedValue::From<std::int32_t>(city), group);
        }
    }
    list->OnShow(NoData());
}

void KingdomTerritoryPage::OnShow(const core::BoxedValue&) {
    auto self = std::static_pointer_cast<KingdomTerritoryPage>(shared_from_this());
    mKingdomTerritoryScrollView = parts::Get<KingdomTerritoryScrollView>(transform(), "mKingdomTerritoryScrollView");
    parts::Bind(mAddBtn, self, &KingdomTerritoryPage::OnButtonClick_mAddBtn);
    parts::Bind(mManageCorpsBtn_0ce13ef50737449b88d18d4c3538eb89, self,
                &KingdomTerritoryPage::OnButtonClick_mManageCorpsBtn_0ce13ef50737449b88d18d4c3538eb89);
    auto& store = KingdomInstance::Instance();
    // Drops types that are no longer listed. Types 5 and 2 give true and false, so only type 5
    // starts unfolded; the rows read this map, hence the reset before the row list is shown.
    store.DicKingdomCityShow.clear();
    for (const auto& [type, rows] : store.DicKingdomCityInfoForShow) store.DicKingdomCityShow[type] = type == 5;
    if (mKingdomTerritoryScrollView) mKingdomTerritoryScrollView->OnShow(NoData());
}

void KingdomTerritoryPage::OnHide() {
    parts::Unbind(mAddBtn);
    parts::Unbind(mManageCorpsBtn_0ce13ef50737449b88d18d4c3538eb89);
}

}  // namespace features::kingdom
