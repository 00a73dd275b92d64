/*
 * Rebuilds the store's sorted hero snapshot at each show and hands the base view one index per
 * hero. OnShow sorts first, then sizes dataList from the snapshot, because ItemCount reads
 * dataList when Fill asks for the cells. The sorted order itself lives in the store, not in this
 * view.
 */
#include "features/troops/ChooseHeroScrollView.h"

#include <algorithm>
#include <string>
#include <vector>

#include "features/heroes/TroopInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/TextForm.h"
#include "protocol/public_structs.pb.h"
#include "tables/combat/Hero.pb.h"

namespace features::troops {

void ChooseHeroScrollView::SortHeroes() {
    auto& store = heroes::TroopInstance::Instance();
    struct Entry {
        std::int32_t cfgId;
        heroes::TroopInstance::HeroPtr hero;
        std::int32_t quality;
    };
    std::vector<Entry> entries;
    for (const auto& [cfgId, hero] : store.DicHeroAll) {
        if (!hero) continue;
        const auto* row = store.GetHeroData(*hero);
        // A hero without a row sorts and draws as quality 0.
        entries.push_back({cfgId, hero, row ? row->quality() : 0});
    }
    // Chief beats troop membership and membership beats quality: a chief of quality 1 precedes a
    // serving hero of quality 5. The sort is stable, so ties keep DicHeroAll's order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.hero->ischief() != b.hero->ischief()) return a.hero->ischief();
        const bool aIn = a.hero->troopid() != 0, bIn = b.hero->troopid() != 0;
        if (aIn != bIn) return aIn;
        return a.quality > b.quality;
    });
    store.SortHeroAll.clear();
    for (const auto& e : entries) store.SortHeroAll.insert({e.cfgId, e.hero});
}

void ChooseHeroScrollView::OnShow(const core::BoxedValue&) {
    dataList.clear();
    SortHeroes();
    const auto n = heroes::TroopInstance::Instance().SortHeroAll.size();
    for (std::size_t i = 0; i < n && i < static_cast<std::size_t>(INT32_MAX); ++i) dataList.push_back(static_cast<std::int32_t>(i));
    if (grid_) {
        xVisibleCount = kColumns;
        yVisibleCount = kRows;
    }
    Fill();
    // With no heroes the template cell is detached, so it does not stay behind in the empty grid.
    if (n == 0 && engine::Alive(template_)) template_->transform()->SetParent(nullptr, true);
}

void ChooseHeroScrollView::PrepareNode(engine::GameObject& node) {
    // The suffix is one less than the list size: 5 nodes give ChooseHeroNode4.
    node.SetName("ChooseHeroNode" + platform::TextForm::Format(static_cast<std::int64_t>(nodeList.size() - 1)));
}

}  // namespace features::troops
