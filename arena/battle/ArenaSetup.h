#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tables/combat/Arena.pb.h"
#include "tables/combat/Arena_soldier.pb.h"

namespace arena::battle {

// One soldier stack of the player's troop: a Soldier row and how many of it.
struct SoldierStack {
    std::int32_t type = 0;   // the Soldier row's Type
    std::int32_t power = 0;  // the Soldier row's Power
    std::int64_t count = 0;
};

// How one crowd soldier type of the player is fielded: level, full soldiers, and 1 when one more
// soldier carries the power left below one soldier.
struct InitSoldier {
    std::int32_t level = 1;
    std::int32_t count = 0;
    std::int32_t carried = 0;
};

// The rows of Table_Arena_soldier in stored order, with the first-row searches of the set-up.
class ArenaSoldierRows {
public:
    explicit ArenaSoldierRows(std::vector<const ExcelToProtobuf::Arena_soldier*> rows) : rows_(std::move(rows)) {}
    // The first row whose Type number is `typeNumber` itself and whose Level is `level`.
    const ExcelToProtobuf::Arena_soldier* ByNumber(std::int32_t typeNumber, std::int32_t level) const;
    // The first row whose Type maps to the crowd type `soldierType` and whose Level is `level`.
    const ExcelToProtobuf::Arena_soldier* ByCrowdType(std::int32_t soldierType, std::int32_t level) const;
    const std::vector<const ExcelToProtobuf::Arena_soldier*>& rows() const { return rows_; }

private:
    std::vector<const ExcelToProtobuf::Arena_soldier*> rows_;
};

// Table type numbers to crowd soldier types; any other number gives Hero.
std::int32_t GetSoldierTypeBySoldier(std::int32_t type);
std::int32_t GetSoldierTypeByArenaSoldier(std::int32_t type);

// The player's soldier power per crowd type (Cavalry ... Mage), power x count summed in 64 bits
// and kept within int32. Stacks of a type outside 1 ... 4 are not counted.
std::map<std::int32_t, std::int32_t> SoldierPowerByType(const std::vector<SoldierStack>& stacks);

// The level a type's power fields: the whole decimal digits of its logarithm, at least 1.
std::int32_t SoldierLevelOfPower(std::int32_t power);

// The split of every type's power into arena soldiers. `power` is replaced by the power left after
// the split (P - P x N, within int32). None, with `missing` telling which, when a row the split
// needs is absent or has no positive power.
std::optional<std::map<std::int32_t, InitSoldier>> SplitSoldiers(std::map<std::int32_t, std::int32_t>& power,
                                                                 const ArenaSoldierRows& rows, std::string& missing);

// F x C as single-precision floats, truncated into int32.
std::int32_t ScaledPower(float factor, std::int64_t basePower);

// The hero share of each extra soldier of the player: hero power / extra soldiers, 0 without
// extra soldiers, within int32.
std::int32_t HeroShare(std::int64_t heroPower, std::int32_t extraSoldiers);

// The spawn order of a normal duel: 0 ... 7 shuffled by a generator seeded from the game clock.
std::array<std::int32_t, 8> ShuffledSpawnOrder(float gameTime);

}  // namespace arena::battle
