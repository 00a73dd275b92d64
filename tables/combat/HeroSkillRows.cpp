/*
 * Answers questions about a hero's star progression by scanning the table anew each time. NextStep
 * uses HighestStage to choose between a further stage and the next star, and NextCost looks that
 * step up with Find to read its price.
 */
#include "tables/combat/HeroSkillRows.h"

#include <algorithm>
#include <limits>

namespace tables {

namespace {

// Stars and stages come from the server: step past them without overflowing.
std::int32_t After(std::int32_t value) {
    return value == std::numeric_limits<std::int32_t>::max() ? value : value + 1;
}

}  // namespace

const HeroSkillRows::Row* HeroSkillRows::Find(const TableType& table, std::int32_t hero, std::int32_t star,
                                              std::int32_t stage) {
    return table.FindFirst(
        [&](const Row& row) { return row.hero() == hero && row.star() == star && row.stage() == stage; });
}

std::int32_t HeroSkillRows::HighestStar(const TableType& table, std::int32_t hero) {
    std::optional<std::int32_t> highest;
    for (const Row& row : table.Rows()) {
        // The first matching row seeds the maximum with its own star, so the fallback 0 never
        // competes with real values.
        if (row.hero() == hero) highest = std::max(highest.value_or(row.star()), row.star());
    }
    return highest.value_or(0);
}

std::int32_t HeroSkillRows::HighestStage(const TableType& table, std::int32_t hero, std::int32_t star) {
    std::int32_t count = 0;
    for (const Row& row : table.Rows()) {
        if (row.hero() == hero && row.star() == star) ++count;
    }
    // Counts rows instead of reading their stages, so it relies on stages running from 0 without
    // gaps: stages 0, 1 and 2 give 2.
    return count - 1;
}

bool HeroSkillRows::IsAtTop(const TableType& table, std::int32_t hero, std::int32_t star, std::int32_t stage) {
    const std::int32_t top = HighestStar(table, hero);
    return star >= top && stage >= HighestStage(table, hero, top);
}

HeroSkillRows::Step HeroSkillRows::NextStep(const TableType& table, std::int32_t hero, std::int32_t star,
                                            std::int32_t stage) {
    // With stages 0 to 2 in star 3, (3, 1) leads to (3, 2) and (3, 2) to (4, 0). A star without
    // rows has highest stage -1, so from stage 0 the step goes straight to the next star.
    if (stage < HighestStage(table, hero, star)) return {star, After(stage)};
    return {After(star), 0};
}

std::optional<std::int32_t> HeroSkillRows::NextCost(const TableType& table, std::int32_t hero, std::int32_t star,
                                                    std::int32_t stage) {
    const Step next = NextStep(table, hero, star, stage);
    const Row* row = Find(table, hero, next.star, next.stage);
    // NextStep names a step even past the last star, so a failed lookup is how the end of the
    // progression shows.
    if (row == nullptr) return std::nullopt;
    return row->cost();
}

std::span<const HeroSkillRows::Bonus* const> HeroSkillRows::ShownBonuses(const Row& row) {
    const auto& bonuses = row.property();
    const auto count = static_cast<std::size_t>(std::min(bonuses.size(), kShownBonuses));
    // The span borrows the row's own pointer array, so it is valid only while the row lives
    // unchanged.
    return {bonuses.data(), count};
}

}  // namespace tables
