/*
 * Finds arena rows by linear scan and derives duel values from a row once found. Level and stage
 * lead to the current row; from there Order links rows into a chain that is walked backwards for
 * milestones, while Rank and Grade tie rows into star groups. The returned pointers refer to the
 * table's own rows, so they must not outlive it.
 */
#include "tables/combat/ArenaRows.h"

#include <algorithm>

namespace tables {

const ArenaRows::Row* ArenaRows::Current(const TableType& table, std::int32_t level, std::int32_t stage) {
    return table.FindFirst([&](const Row& row) { return row.level() == level && row.stage() == stage; });
}

const ArenaRows::Row* ArenaRows::CurrentForBattle(const TableType& table, std::int32_t level, std::int32_t stage) {
    // Replaces only the exact pair 0 and 0: level 0 with stage 3 is searched as it stands, where
    // CurrentForCityScreen would search 1 and 3.
    if (level == 0 && stage == 0) return Current(table, 1, 1);
    return Current(table, level, stage);
}

const ArenaRows::Row* ArenaRows::CurrentForCityScreen(const TableType& table, std::int32_t level,
                                                      std::int32_t stage) {
    return Current(table, std::max(level, 1), std::max(stage, 1));
}

const ArenaRows::Row* ArenaRows::WithOrder(const TableType& table, std::int64_t order) {
    return table.FindFirst([order](const Row& row) { return row.order() == order; });
}

const ArenaRows::Row* ArenaRows::Previous(const TableType& table, const Row& row) {
    // Subtracting in 64 bits keeps the smallest 32-bit Order from wrapping round to a large one
    // and matching an unrelated row.
    return WithOrder(table, static_cast<std::int64_t>(row.order()) - 1);
}

std::vector<const ArenaRows::Row*> ArenaRows::Group(const TableType& table, const Row& row) {
    std::vector<const Row*> group;
    for (const Row& candidate : table.Rows()) {
        if (candidate.rank() == row.rank() && candidate.grade() == row.grade()) group.push_back(&candidate);
    }
    return group;
}

std::int32_t ArenaRows::StarPlaces(const TableType& table, const Row& row) {
    return static_cast<std::int32_t>(Group(table, row).size());
}

const ArenaRows::Row* ArenaRows::CurrentMilestone(const TableType& table, const Row* previous) {
    // Each step moves to a smaller Order, so the walk ends within the table's row count.
    const Row* step = previous;
    for (std::size_t guard = 0; step != nullptr && guard <= table.Count(); ++guard) {
        // A reward on the starting row ends the walk at once. With Orders 5, 4 and 3 and a reward
        // only on 3, starting at 5 returns the row of Order 3. An Order below 1 stops the walk
        // even without a reward, so callers cannot assume the result has one.
        if (step->rankstar_reward_size() > 0 || step->order() < 1) return step;
        step = Previous(table, *step);
    }
    return nullptr;
}

std::vector<const ArenaRows::Row*> ArenaRows::RewardList(const TableType& table) {
    std::vector<const Row*> list;
    for (const Row& row : table.Rows()) {
        if (row.rankstar_reward_size() > 0) list.push_back(&row);
    }
    // The stable sort keeps rows of equal Order in stored order.
    std::stable_sort(list.begin(), list.end(), [](const Row* a, const Row* b) { return a->order() < b->order(); });
    return list;
}

bool ArenaRows::CanClaim(const Row& milestone, const Row& current, const std::set<std::int32_t>& claimedIds) {
    // Standing on the milestone is not enough: a milestone of Order 11 opens at Order 12.
    return current.order() > milestone.order() && claimedIds.count(milestone.id()) == 0;
}

std::string ArenaRows::TwoDigits(std::int32_t value) {
    std::string text = std::to_string(value);
    // Pads but never cuts: 7 gives "07" and 123 stays "123".
    return value < 10 ? "0" + text : text;
}

std::optional<std::pair<float, float>> ArenaRows::NpcPowerRange(const Row& row) {
    if (row.npc_power_size() < 2) return std::nullopt;
    return std::make_pair(row.npc_power(0), row.npc_power(1));
}

std::optional<std::int32_t> ArenaRows::LooseSoldierId(const Row& row, std::int64_t n, std::int32_t wave) {
    // The wave equal to Refresh_round still draws from Soldier_id: with Refresh_round 2, wave 3 is
    // the first to use Refresh_soldier.
    const auto& ids = wave <= row.refresh_round() ? row.soldier_id() : row.refresh_soldier();
    if (ids.empty()) return std::nullopt;
    const std::int64_t size = ids.size();
    // The remainder takes the sign of n, so the size is added to keep the position in range. For
    // five ids, n = 1 gives position 1, n = 5 gives 0 and n = -1 gives 4.
    const std::int64_t position = ((n % size) + size) % size;
    return ids.Get(static_cast<int>(position));
}

std::int64_t ArenaRows::ExtraSoldierPowerShare(const Row& row, std::int64_t heroPowerSum) {
    if (row.player_have_num_soldier() <= 0) return 0;
    return heroPowerSum / row.player_have_num_soldier();
}

}  // namespace tables
