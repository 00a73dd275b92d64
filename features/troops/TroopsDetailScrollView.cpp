/*
 * Turns the store's records for one soldier kind into a sorted list and lets the recycling base
 * class draw it. OnShow fills dataList first and then calls Fill, which relies on ItemCount and
 * BindNode reading that list. The selection is shared through the store, so it is settled before
 * the change event goes out.
 */
#include "features/troops/TroopsDetailScrollView.h"

#include <algorithm>

#include "app/tables/TableRows.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/troops/SoldierItem.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "protocol/public_structs.pb.h"
#include "tables/combat/Soldier.pb.h"

namespace features::troops {

void TroopsDetailScrollView::OnShow(const core::BoxedValue& data) {
    const std::int64_t k = data.IsInteger() ? data.ToLong() : 0;
    auto& store = heroes::TroopInstance::Instance();
    auto& bus = core::EventManager::Instance();
    dataList.clear();
    const auto found = k >= INT32_MIN && k <= INT32_MAX ? store.DicTypeInfos.find(static_cast<std::int32_t>(k)) : store.DicTypeInfos.end();
    if (found == store.DicTypeInfos.end()) {
        Fill();  // no records: the old cells go, none comes
        bus.Publish(core::TroopDetailTabChange);
        return;
    }
    const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Soldier>();
    struct Entry {
        heroes::TroopInstance::SoldierPtr soldier;
        std::int32_t level, id;
    };
    std::vector<Entry> entries;
    for (const auto& s : found->second) {
        // A null record, a missing table and an id without a row all end as a null row, and the
        // record is skipped.
        const auto* row = s && table ? table.Find(s->soldiercfgid()) : nullptr;
        if (!row) {
            engine::Debug::LogWarning("soldier without a row left out of the list");
            continue;
        }
        entries.push_back({s, row->level(), row->id()});
    }
    // Levels and ids 2/201, 3/105, 3/110 come out as 3/110, 3/105, 2/201.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.level != b.level ? a.level > b.level : a.id > b.id;
    });
    for (const auto& e : entries) dataList.push_back(e.soldier);
    Fill();
    if (dataList.empty()) return;
    // Runs after the sort, so the fallback is the highest level of this kind.
    if (!store.curSelectSoldierInfo || !SoldierInfoIsEffect()) store.curSelectSoldierInfo = dataList.front();
    bus.Publish(core::Troop_Soldier_Select_Change);
}

// Compares config ids, not pointers, so a selection still counts when the store holds a new record
// object for the same type.
bool TroopsDetailScrollView::SoldierInfoIsEffect() const {
    const auto& selected = heroes::TroopInstance::Instance().curSelectSoldierInfo;
    if (!selected) return false;
    return std::any_of(dataList.begin(), dataList.end(),
                       [&selected](const auto& s) { return s && s->soldiercfgid() == selected->soldiercfgid(); });
}

void TroopsDetailScrollView::BindNode(engine::GameObject& node, std::int32_t index) {
    auto cell = node.GetComponent<SoldierItem>();
    // The index is checked for being negative before the cast, which would turn -1 into a huge
    // value.
    if (!cell || index < 0 || static_cast<std::size_t>(index) >= dataList.size()) return;
    cell->ShowInfo(dataList[static_cast<std::size_t>(index)]);
}

}  // namespace features::troops
