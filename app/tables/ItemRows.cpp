/*
 * Turns item and item type rows into the values shown for them: a name's fill-in, prices, id lists
 * and the bag's tabs. Rows are reached through TableRows, and amounts computed in float go through
 * the Numeric truncation helpers, so a fraction is dropped, not rounded. The list builders give an
 * empty list when their table cannot be had.
 */
#include "app/tables/ItemRows.h"

#include <algorithm>

#include "app/tables/TableRows.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/TextForm.h"

namespace app {

using ExcelToProtobuf::Item;
using ExcelToProtobuf::Item_type;

const Item* ItemRows::Find(std::int32_t itemCfgId) { return TableRows::Find<ExcelToProtobuf::Table_Item>(itemCfgId); }

std::optional<std::string> ItemRows::NameArgument(const Item& item,
                                                  const std::function<std::string(std::int32_t)>& heroName) {
    // A hero soul without a heroName callback still yields a value, the empty text, so callers can
    // tell it from an item whose name takes no fill-in.
    if (item.function() == kHeroSoul) return heroName ? heroName(FunctionValue(item)) : std::string();
    if (item.function() == kEnergyPotion) return platform::TextForm::Format(FunctionValue(item));
    return std::nullopt;
}

std::optional<std::int64_t> ItemRows::DiamondCost(const Item& item, std::int64_t missing) {
    // Written as a negated comparison so that a NaN price also counts as not for sale; 0.5 for 5
    // missing units gives 2.5, hence 2.
    if (!(item.dimond() > 0.0f)) return std::nullopt;
    return platform::Numeric::TruncateToInt64(item.dimond() * static_cast<float>(missing));
}

std::int64_t ItemRows::SellPrice(const Item& item, float discount) {
    return platform::Numeric::TruncateToInt64(static_cast<float>(item.price()) * discount);
}

std::int32_t ItemRows::FunctionValue(const Item& item) {
    return platform::Numeric::TruncateToInt32(item.func_value1());
}

std::vector<std::int32_t> ItemRows::WithFunction(std::int32_t function) {
    std::vector<std::int32_t> ids;
    const auto table = TableRows::TryGet<ExcelToProtobuf::Table_Item>();
    if (!table) return ids;
    for (std::size_t i = 0; i < table.Count(); ++i) {
        if (table.RowAt(i).function() == function) ids.push_back(table.KeyAt(i));
    }
    return ids;
}

// The pointers refer to the table's own rows, not copies, and the local handle ends with the call,
// so they last only while the table is held elsewhere.
std::vector<const Item_type*> ItemRows::Tabs() {
    std::vector<const Item_type*> tabs;
    const auto table = TableRows::TryGet<ExcelToProtobuf::Table_Item_type>();
    if (!table) return tabs;
    for (const Item_type& row : table.Rows()) {
        if (row.tab_show()) tabs.push_back(&row);
    }
    std::stable_sort(tabs.begin(), tabs.end(),
                     [](const Item_type* a, const Item_type* b) { return a->tab_order() < b->tab_order(); });
    return tabs;
}

const Item_type* ItemRows::OpeningTab() {
    const auto table = TableRows::TryGet<ExcelToProtobuf::Table_Item_type>();
    if (!table) return nullptr;
    return table.FindFirst([](const Item_type& row) { return row.tab_order() == 1; });
}

}  // namespace app
