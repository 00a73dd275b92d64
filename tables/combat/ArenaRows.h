#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tables/Table.h"
#include "tables/combat/Arena.pb.h"

namespace tables {

// Searches of the arena table. Every search by column walks the rows in stored order and takes the
// first match; rows are found by the arena level and stage the server reports, so a search may find
// nothing (null or none) and the caller decides.
class ArenaRows {
public:
    using TableType = Table<ExcelToProtobuf::Table_Arena>;
    using Row = ExcelToProtobuf::Arena;

    // Robot troops throw fireballs only above this Order; a next-level button only above the other.
    static constexpr std::int32_t kFireballOrder = 1000;
    static constexpr std::int32_t kNextLevelOrder = 99999;
    static constexpr float kPlayerTroopSpeed = 6.0f;
    // The row whose reward the new-player guide claims.
    static constexpr std::int32_t kGuideRewardId = 100101;

    // The first row whose Level and Stage are these.
    static const Row* Current(const TableType& table, std::int32_t level, std::int32_t stage);
    // As the arena battle asks: level 0 and stage 0 stand for level 1 stage 1.
    static const Row* CurrentForBattle(const TableType& table, std::int32_t level, std::int32_t stage);
    // As the city screen asks: a level or stage below 1 counts as 1.
    static const Row* CurrentForCityScreen(const TableType& table, std::int32_t level, std::int32_t stage);

    static const Row* WithOrder(const TableType& table, std::int64_t order);
    // The row passed just before `row`: the first whose Order is one less.
    static const Row* Previous(const TableType& table, const Row& row);

    // The rows of equal Rank and Grade, in stored order; the last has the most stars.
    static std::vector<const Row*> Group(const TableType& table, const Row& row);
    // Star places of a group: its row count.
    static std::int32_t StarPlaces(const TableType& table, const Row& row);

    // Starting at `previous` and stepping back one Order at a time, the first row with a rank-star
    // reward or with Order below 1; null when a step finds no row (or `previous` is null).
    static const Row* CurrentMilestone(const TableType& table, const Row* previous);
    // The rows with a rank-star reward, in ascending Order.
    static std::vector<const Row*> RewardList(const TableType& table);
    static bool CanClaim(const Row& milestone, const Row& current, const std::set<std::int32_t>& claimedIds);

    // Name keys: "ui_arena_level_txt_07", "ui_arena_only_level_txt_07", "ui_arena_stage_txt_12".
    static std::string TwoDigits(std::int32_t value);
    static std::string RankKey(std::int32_t rank) { return "ui_arena_level_txt_" + TwoDigits(rank); }
    static std::string OnlyRankKey(std::int32_t rank) { return "ui_arena_only_level_txt_" + TwoDigits(rank); }
    static std::string GradeKey(std::int32_t grade) { return "ui_arena_stage_txt_" + TwoDigits(grade); }

    static bool UsesFireball(const Row& row) { return row.order() > kFireballOrder; }
    static bool OffersNextLevel(const Row& row) { return row.order() > kNextLevelOrder; }
    static float NpcSpeed(const Row& row) { return row.npc_spd_ratio() * kPlayerTroopSpeed; }
    // The least poison damage per tick: the low 32 bits of Fog_dmg_lmt as a signed value.
    static std::int32_t PoisonFloor(const Row& row) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(row.fog_dmg_lmt())));
    }
    // The robots' power factor range (entries 0 and 1); none when Npc_power has fewer than two.
    static std::optional<std::pair<float, float>> NpcPowerRange(const Row& row);
    // The id of the n-th loose soldier of the duel (n from 1) in `wave` (the start drop is wave 0):
    // Soldier_id up to Refresh_round, Refresh_soldier after it, at position n modulo the list length;
    // none when that list is empty.
    static std::optional<std::int32_t> LooseSoldierId(const Row& row, std::int64_t n, std::int32_t wave);
    // The share of the heroes' summed power that each extra soldier of the player gets; 0 when the
    // row gives no extra soldiers.
    static std::int64_t ExtraSoldierPowerShare(const Row& row, std::int64_t heroPowerSum);
};

}  // namespace tables
