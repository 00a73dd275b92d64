#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "tables/Table.h"
#include "tables/combat/Hero_skill.pb.h"

namespace tables {

// A hero's star progression: one row per (hero, star, stage), stages counted from 0 within a star.
// Searches walk the rows in stored order; a repeated (hero, star, stage) is never found but is
// counted with its star's stages.
class HeroSkillRows {
public:
    using TableType = Table<ExcelToProtobuf::Table_Hero_skill>;
    using Row = ExcelToProtobuf::Hero_skill;
    using Bonus = ExcelToProtobuf::JSON_Hero_skill_Property;

    struct Step {
        std::int32_t star = 0;
        std::int32_t stage = 0;
        bool operator==(const Step&) const = default;
    };

    // The star-up page shows this many bonuses of a step.
    static constexpr int kShownBonuses = 2;

    static const Row* Find(const TableType& table, std::int32_t hero, std::int32_t star, std::int32_t stage);
    // The largest Star of the hero's rows; 0 when it has none.
    static std::int32_t HighestStar(const TableType& table, std::int32_t hero);
    // The count of the star's rows less one (-1 when it has none).
    static std::int32_t HighestStage(const TableType& table, std::int32_t hero, std::int32_t star);
    // At the top: star at least the highest star, stage at least that star's highest stage.
    static bool IsAtTop(const TableType& table, std::int32_t hero, std::int32_t star, std::int32_t stage);
    // (star, stage + 1) when the star has that stage, else (star + 1, 0).
    static Step NextStep(const TableType& table, std::int32_t hero, std::int32_t star, std::int32_t stage);
    // The Cost of the next step's row; none when that row is missing.
    static std::optional<std::int32_t> NextCost(const TableType& table, std::int32_t hero, std::int32_t star,
                                                std::int32_t stage);
    // The first two bonuses of a step (fewer when it has fewer).
    static std::span<const Bonus* const> ShownBonuses(const Row& row);
};

}  // namespace tables
