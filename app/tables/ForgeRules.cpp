/*
 * Works out what a forge order costs, which goods row it uses and what power it may yield. Cost
 * and OrderGoods both search Table_Forge_goods by position and level but reach the position
 * differently: Cost adds 20 to the part, OrderGoods reads it from the part's Table_Equip_position
 * row. Preview leaves the goods table aside and combines slot, position and level rows with
 * quality and prefix bounds.
 */
#include "app/tables/ForgeRules.h"

#include <cfloat>
#include <cstdint>

#include "app/tables/TableRows.h"
#include "platform/runtime/Numeric.h"
#include "tables/item/Equip_level.pb.h"
#include "tables/item/Equip_position.pb.h"
#include "tables/item/Equip_prefix.pb.h"
#include "tables/item/Equip_quality.pb.h"
#include "tables/item/Forge_queue.pb.h"
#include "tables/item/Item.pb.h"

namespace app {

using ExcelToProtobuf::Forge_goods;

namespace {

// Part + 20 without overflow; a part out of range matches no goods.
std::int64_t PositionOfPart(std::int32_t part) { return static_cast<std::int64_t>(part) + 20; }

// The preview is defined in single precision: every product is rounded to a float.
static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must not run in a wider type");
float Product(float a, float b) { return a * b; }

}  // namespace

// Integer division rounds down to a multiple of ten: 37 gives 30 and 40 stays 40. Levels 1 to 9
// would give 0, so they use key 1 instead.
std::int32_t ForgeRules::LevelKey(std::int32_t chosenLevel) {
    const std::int32_t key = chosenLevel / 10 * 10;
    return key == 0 ? 1 : key;
}

const Forge_goods* ForgeRules::GoodsAt(std::int32_t position, std::int32_t level) {
    const auto table = TableRows::TryGet<ExcelToProtobuf::Table_Forge_goods>();
    if (!table) return nullptr;
    return table.FindFirst(
        [position, level](const Forge_goods& row) { return row.position() == position && row.level() == level; });
}

std::int32_t ForgeRules::Cost(std::int32_t part, std::int32_t chosenLevel) {
    const std::int64_t position = PositionOfPart(part);
    // Tested in 64 bits before the cast below, which would otherwise change a position too large
    // for int32.
    if (position > INT32_MAX) return 0;
    // The level is matched exactly as passed, without LevelKey, so a level that has no goods row
    // for this position costs 0.
    const Forge_goods* goods = GoodsAt(static_cast<std::int32_t>(position), chosenLevel);
    if (goods == nullptr) return 0;
    const auto* item = TableRows::Find<ExcelToProtobuf::Table_Item>(goods->id());
    return item == nullptr ? 0 : item->price();
}

std::optional<std::int32_t> ForgeRules::OrderGoods(std::int32_t part, std::int32_t chosenLevel) {
    const auto* position = TableRows::Find<ExcelToProtobuf::Table_Equip_position>(part);
    if (position == nullptr) return std::nullopt;
    const auto table = TableRows::TryGet<ExcelToProtobuf::Table_Forge_goods>();
    if (!table) return std::nullopt;
    const std::int32_t level = LevelKey(chosenLevel);
    for (std::size_t i = 0; i < table.Count(); ++i) {
        const Forge_goods& row = table.RowAt(i);
        // Returns the table key of the first match, not the row; later rows with the same level
        // and position are ignored.
        if (row.level() == level && row.position() == position->item_function()) return table.KeyAt(i);
    }
    return std::nullopt;
}

std::optional<ForgeRules::PowerRange> ForgeRules::Preview(std::int32_t slotId, std::int32_t chosenLevel,
                                                          std::int32_t part) {
    using namespace ExcelToProtobuf;
    const auto* slot = TableRows::Find<Table_Forge_queue>(slotId);
    const auto* position = TableRows::Find<Table_Equip_position>(part);
    const auto* level = TableRows::Find<Table_Equip_level>(chosenLevel);
    // The slot must be checked here because its limits are the keys of the next four lookups; one
    // missing row among the seven tables' lookups gives no preview at all.
    if (slot == nullptr || position == nullptr || level == nullptr) return std::nullopt;
    const auto* lowQuality = TableRows::Find<Table_Equip_quality>(slot->quality_limit());
    const auto* highQuality = TableRows::Find<Table_Equip_quality>(slot->quality_max());
    const auto* lowPrefix = TableRows::Find<Table_Equip_prefix>(slot->prefix_limit());
    const auto* highPrefix = TableRows::Find<Table_Equip_prefix>(slot->prefix_max());
    if (lowQuality == nullptr || highQuality == nullptr || lowPrefix == nullptr || highPrefix == nullptr) {
        return std::nullopt;
    }
    // The order of the products is part of the result, since each one rounds. With ratio 0.5,
    // level power 200, quality 1.5 and prefix 1.25 the steps are 100, 150 and 187.5, and the power
    // shown is 187.
    const float base = Product(position->ratio(), static_cast<float>(level->power_ratio()));
    PowerRange range;
    range.lowPower =
        platform::Numeric::TruncateToInt32(Product(Product(base, lowQuality->ratio()), lowPrefix->ratio()));
    range.highPower =
        platform::Numeric::TruncateToInt32(Product(Product(base, highQuality->ratio()), highPrefix->ratio()));
    // Attacher counts come from the quality rows alone; prefixes affect just the power.
    range.lowAttachers = lowQuality->attacher_num();
    range.highAttachers = highQuality->attacher_num();
    return range;
}

}  // namespace app
