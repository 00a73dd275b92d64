/*
 * Tells whether the bag holds a piece stronger than what a hero wears in at least one slot. Better
 * compares the hero's own pieces with a table of the best free piece per slot, shared by calls for
 * all heroes. The table is kept between calls and built anew when the bag, the heroes or the level
 * limit no longer match what it was built from.
 */
#include "features/heroes/ui/HeroEquipDots.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_set>
#include <vector>

#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "platform/runtime/DroppedOnReset.h"
#include "protocol/public_structs.pb.h"

namespace features::heroes::ui {
namespace {

constexpr std::int32_t kFirst = TroopInstance::kFirstEquipSlot;
constexpr std::int32_t kSlots = TroopInstance::kLastEquipSlot - TroopInstance::kFirstEquipSlot + 1;

// A record is known by its ownership, not its address: a weak reference keeps the record's control
// block, so a new record that takes a freed record's address still compares different.
template <class T>
bool SameRecord(const std::weak_ptr<T>& kept, const std::shared_ptr<T>& now) {
    // Neither side ordering before the other means one control block. Two empty pointers match as
    // well, so a null entry doesn't force a rebuild.
    return !kept.owner_before(now) && !now.owner_before(kept) && (!now || !kept.expired());
}

// Weak references let the table recognise records without keeping them alive.
struct Table {
    std::vector<std::weak_ptr<msg::structs::ItemInfo>> bag;
    std::vector<std::weak_ptr<const msg::structs::HeroInfo>> heroes;
    std::int32_t levelLimit = 0;
    bool built = false;
    // Per slot the highest power of a piece that may be put on; none: -infinity.
    std::array<float, kSlots> best{};
};

// Only replaced, added, removed or reordered records are noticed; a field edited in place leaves
// the table as it is. Equal sizes are checked first to keep the index in range.
bool Same(const Table& t, std::int32_t limit) {
    if (!t.built || t.levelLimit != limit) return false;
    const auto& bag = features::ItemInstance::Instance().PlayerItems;
    const auto& heroes = TroopInstance::Instance().DicHeroAll;
    if (bag.size() != t.bag.size() || heroes.size() != t.heroes.size()) return false;
    std::size_t i = 0;
    for (const auto& [uid, item] : bag) {
        if (!SameRecord(t.bag[i++], item)) return false;
    }
    i = 0;
    for (const auto& [cfgId, hero] : heroes) {
        if (!SameRecord(t.heroes[i++], hero)) return false;
    }
    return true;
}

void Build(Table& t, std::int32_t limit) {
    const auto& bag = features::ItemInstance::Instance().PlayerItems;
    const auto& heroes = TroopInstance::Instance().DicHeroAll;
    t.bag.clear();
    t.heroes.clear();
    std::unordered_set<std::int64_t> worn;
    for (const auto& [cfgId, hero] : heroes) {
        t.heroes.push_back(hero);
        // A null hero is skipped only after being listed, since Same compares the lists entry by
        // entry.
        if (!hero) continue;
        for (const auto& item : hero->equips()) worn.insert(item.uid());
    }
    t.best.fill(-std::numeric_limits<float>::infinity());
    for (const auto& [uid, item] : bag) {
        t.bag.push_back(item);
        if (!item || !item->has_equipinfo()) continue;
        const auto& e = item->equipinfo();
        const std::int64_t slot = static_cast<std::int64_t>(e.position()) - kFirst;
        // Pieces worn by any hero are out, and a level equal to the limit is allowed. The slot is
        // an offset from kFirst, so a lower position turns negative and is dropped.
        if (slot < 0 || slot >= kSlots || e.level() > limit || worn.contains(item->uid())) continue;
        const float power = static_cast<float>(e.power());
        auto& best = t.best[static_cast<std::size_t>(slot)];
        if (power > best) best = power;
    }
    t.levelLimit = limit;
    t.built = true;
}

}  // namespace

bool HeroEquipDots::Better(const msg::structs::HeroInfo& hero) {
    auto& t = platform::DroppedOnReset<Table>::Instance("features.heroes.ui.HeroEquipDots");
    const std::int32_t limit = TroopInstance::Instance().HeroEquipLevelLimit();
    if (!Same(t, limit)) Build(t, limit);
    for (std::int32_t s = 0; s < kSlots; ++s) {
        const auto* worn = TroopInstance::EquipAt(hero, kFirst + s);
        const float current = worn ? static_cast<float>(worn->equipinfo().power()) : 0.0f;
        // An empty slot counts as power 0. A best of 120 against 100 is better, 100 against 100 is
        // not, and minus infinity never wins.
        if (t.best[static_cast<std::size_t>(s)] > current) return true;
    }
    return false;
}

}  // namespace features::heroes::ui
