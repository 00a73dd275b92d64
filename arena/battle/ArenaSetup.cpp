/*
 * Works out the numbers a duel starts from: soldier power per crowd type, its split into levels
 * and counts, scaled power, hero shares and the spawn order. SoldierPowerByType yields the map
 * that SplitSoldiers takes, and SplitSoldiers picks a level per type and looks up its row. No
 * function keeps state between calls, and sums or products too large for their type are clamped
 * instead of wrapping.
 */
#include "arena/battle/ArenaSetup.h"

#include <cmath>
#include <limits>
#include <random>

#include "crowd/TroopManager.h"
#include "platform/runtime/Numeric.h"

namespace arena::battle {
namespace {

namespace ST = crowd::SoldierType;

std::int32_t Saturate(std::int64_t v) {
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

std::int64_t SaturatingMul(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    // An overflowing product is never zero, so the signs of the factors alone tell which end to
    // clamp to.
    if (__builtin_mul_overflow(a, b, &out)) {
        return ((a < 0) != (b < 0)) ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }
    return out;
}

}  // namespace

const ExcelToProtobuf::Arena_soldier* ArenaSoldierRows::ByNumber(std::int32_t typeNumber, std::int32_t level) const {
    for (const auto* row : rows_)
        if (row->type() == typeNumber && row->level() == level) return row;
    return nullptr;
}

const ExcelToProtobuf::Arena_soldier* ArenaSoldierRows::ByCrowdType(std::int32_t soldierType,
                                                                    std::int32_t level) const {
    // Type numbers outside 1 to 4 map to Hero, so a search for Hero matches a row with any such
    // number.
    for (const auto* row : rows_)
        if (GetSoldierTypeByArenaSoldier(row->type()) == soldierType && row->level() == level) return row;
    return nullptr;
}

std::int32_t GetSoldierTypeBySoldier(std::int32_t type) {
    switch (type) {
        case 1: return ST::Infantry;
        case 2: return ST::Archers;
        case 3: return ST::Cavalry;
        case 4: return ST::Mage;
        default: return ST::Hero;
    }
}

// Here 2 is Cavalry and 3 is Archers, the reverse of GetSoldierTypeBySoldier; calling the wrong
// one swaps the two kinds.
std::int32_t GetSoldierTypeByArenaSoldier(std::int32_t type) {
    switch (type) {
        case 1: return ST::Infantry;
        case 2: return ST::Cavalry;
        case 3: return ST::Archers;
        case 4: return ST::Mage;
        default: return ST::Hero;
    }
}

std::map<std::int32_t, std::int32_t> SoldierPowerByType(const std::vector<SoldierStack>& stacks) {
    // Starting all four types at 0 keeps each of them in the result even when no stack has it.
    std::map<std::int64_t, std::int64_t> sums{{ST::Cavalry, 0}, {ST::Infantry, 0}, {ST::Archers, 0}, {ST::Mage, 0}};
    for (const auto& s : stacks) {
        const auto t = GetSoldierTypeBySoldier(s.type);
        if (t == ST::Hero) continue;
        auto& sum = sums[t];
        const std::int64_t add = SaturatingMul(s.power, s.count);
        if (__builtin_add_overflow(sum, add, &sum)) sum = add < 0 ? std::numeric_limits<std::int64_t>::min()
                                                                  : std::numeric_limits<std::int64_t>::max();
    }
    std::map<std::int32_t, std::int32_t> out;
    for (const auto& [t, sum] : sums) out[static_cast<std::int32_t>(t)] = Saturate(sum);
    return out;
}

std::int32_t SoldierLevelOfPower(std::int32_t power) {
    // Also keeps zero and negative power away from the logarithm. A power of 5000 has a logarithm
    // of about 3.7 and gives level 3.
    if (power < 100) return 1;
    const auto level = static_cast<std::int32_t>(std::log10(static_cast<double>(power)));
    return level <= 1 ? 1 : level;
}

std::optional<std::map<std::int32_t, InitSoldier>> SplitSoldiers(std::map<std::int32_t, std::int32_t>& power,
                                                                 const ArenaSoldierRows& rows, std::string& missing) {
    std::map<std::int32_t, InitSoldier> out;
    for (std::int32_t t = ST::Cavalry; t <= ST::Mage; ++t) {
        // A type absent from the map reads as 0, which is level 1, so its level 1 row must exist
        // even though no soldier is fielded.
        const std::int32_t p = power[t];
        const std::int32_t level = SoldierLevelOfPower(p);
        const auto* row = rows.ByNumber(t, level);
        // Must come before the division below, which a row power of 0 would break.
        if (row == nullptr || row->power() <= 0) {
            missing = "Arena_soldier of Type " + std::to_string(t) + " and Level " + std::to_string(level) +
                      (row ? " has no positive Power" : " is missing");
            return std::nullopt;
        }
        const std::int64_t n = static_cast<std::int64_t>(p) / row->power();
        const std::int32_t left = Saturate(static_cast<std::int64_t>(p) - SaturatingMul(p, n));
        power[t] = left;
        out[t] = InitSoldier{level, Saturate(n), left > 0 ? 1 : 0};
    }
    return out;
}

std::int32_t ScaledPower(float factor, std::int64_t basePower) {
    // A float holds whole numbers exactly only up to 16777216, so a larger base power may be
    // rounded before it is scaled.
    const float c = static_cast<float>(basePower);
    return platform::Numeric::TruncateToInt32(static_cast<double>(factor * c));
}

std::int32_t HeroShare(std::int64_t heroPower, std::int32_t extraSoldiers) {
    // Guards the division; otherwise the remainder is dropped, so 1000 shared by 3 gives 333 each.
    if (extraSoldiers <= 0) return 0;
    return Saturate(heroPower / extraSoldiers);
}

std::array<std::int32_t, 8> ShuffledSpawnOrder(float gameTime) {
    std::array<std::int32_t, 8> order{0, 1, 2, 3, 4, 5, 6, 7};
    // The seed is the clock in whole milliseconds: 12.5 s gives 12500, and the same clock value
    // repeats the same order.
    const auto seed = platform::Numeric::TruncateToInt32(static_cast<double>(gameTime * 1000.0f));
    std::mt19937 rng(static_cast<std::uint32_t>(seed));
    for (int i = 7; i >= 1; --i) {
        // The range includes i itself, so an entry may stay in place; leaving it out would rule
        // out some orders.
        std::uniform_int_distribution<int> draw(0, i);
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(draw(rng))]);
    }
    return order;
}

}  // namespace arena::battle
