// The market's sell list of equipment: one RefreshNowTypeShopItem over a bag of 10,000 pieces
// while 200 heroes wear 6 each, beside its anchor, a std::stable_sort of the same precomputed keys.
// The refresh reads every row, finds every wearer and builds the ordered list on top of that sort.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/tables/MemoryTableSource.h"
#include "app/tables/TableManager.h"
#include "bench/support/Ratio.h"
#include "bench/support/RunBenchmarks.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "features/shop/ShopInstance.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/public_structs.pb.h"
#include "tables/item/Item.pb.h"
#include "tables/system/Const.pb.h"
#include "tests/tables/TableBytes.h"

namespace {

// The sizes are tied together: Fill dresses the heroes with bag.at(h * kWorn + w + 1), so kHeroes
// * kWorn (200 * 6 = 1200) must not exceed kBag, or at() throws.
constexpr int kBag = 10000;
constexpr int kHeroes = 200;
constexpr int kWorn = 6;
constexpr int kItemRows = 60;

// The item rows the bag names and the sell discount (Const 82).
std::shared_ptr<app::MemoryTableSource> BenchTables() {
    auto tables = std::make_shared<app::MemoryTableSource>();
    for (int i = 1; i <= kItemRows; ++i) {
        ExcelToProtobuf::Item row;
        row.set_type(features::shop::ShopInstance::kEquipmentType);
        row.set_color(1 + i % 5);
        row.set_sell(true);
        // Each entry is appended to the same asset: serialized protobuf messages that are joined
        // end to end parse as one merged message, so the 60 rows form one table with ids 1001 to
        // 1060.
        tables->assets["Table_Item"] += tables_test::Entry(1000 + i, row);
    }
    ExcelToProtobuf::Const discount;
    discount.set_id(82);
    discount.set_float_value(0.5f);
    tables->assets["Table_Const"] = tables_test::Entry(82, discount);
    return tables;
}

// A fixed pseudo-random sequence, so both sides sort the same data in every run.
std::uint32_t Next(std::uint32_t& s) {
    // The unsigned product wraps modulo 2^32, which is well defined. The caller's state advances
    // through the reference, and the low 8 bits are dropped because in such a generator they
    // repeat after short periods.
    s = s * 1664525u + 1013904223u;
    return s >> 8;
}

msg::structs::ItemInfo Piece(std::int64_t uid, std::uint32_t& seed) {
    msg::structs::ItemInfo item;
    item.set_uid(uid);
    // The remainder is 0 to 59, so the id falls within 1001 to 1060 and has a row in BenchTables.
    // Each piece takes five draws in this order; adding or moving one changes the data of every
    // later piece.
    item.set_cfgid(1001 + static_cast<std::int32_t>(Next(seed) % kItemRows));
    item.set_count(1);
    auto* e = item.mutable_equipinfo();
    e->set_quality(1 + static_cast<std::int32_t>(Next(seed) % 6));
    e->set_level(1 + static_cast<std::int32_t>(Next(seed) % 40));
    e->set_position(21 + static_cast<std::int32_t>(Next(seed) % 6));
    e->set_power(static_cast<std::int64_t>(Next(seed) % 10000));
    return item;
}

// The bag of 10,000 pieces, the first 1,200 of them worn by 200 heroes.
void Fill() {
    // The reset comes first because each benchmark fills the same singletons, and leftovers of an
    // earlier run would mix with the new bag.
    platform::StateRegistry::ResetAll();
    app::TableManager::Instance().SetAssetSource(BenchTables());
    // The seed is local and fixed, so each call builds an identical bag and the refresh and its
    // anchor work on equal data.
    std::uint32_t seed = 7;
    auto& bag = features::ItemInstance::Instance().PlayerItems;
    for (int i = 0; i < kBag; ++i) {
        bag.emplace(i + 1, std::make_shared<msg::structs::ItemInfo>(Piece(i + 1, seed)));
    }
    auto& heroes = features::heroes::TroopInstance::Instance().DicHeroAll;
    for (int h = 0; h < kHeroes; ++h) {
        auto hero = std::make_shared<msg::structs::HeroInfo>();
        hero->set_cfgid(h + 1);
        // Hero h wears uids h * 6 + 1 to h * 6 + 6: the first has 1 to 6, the last 1195 to 1200.
        // The hero gets a copy of the piece, which stays in the bag under the same uid.
        for (int w = 0; w < kWorn; ++w) *hero->add_equips() = *bag.at(h * kWorn + w + 1);
        heroes.emplace(h + 1, hero);
    }
    auto& shop = features::shop::ShopInstance::Instance();
    shop.IsBuy = false;
    shop.ShopShowItemTab = features::shop::ShopInstance::kEquipmentType;
}

void BM_SellListRefresh(benchmark::State& state) {
    Fill();
    auto& shop = features::shop::ShopInstance::Instance();
    for (auto _ : state) {
        shop.RefreshNowTypeShopItem();
        benchmark::DoNotOptimize(shop.DicItemNowShow.size());
    }
    // Every row is sellable equipment, so the list must hold the whole bag; a shorter one would
    // make the refresh look faster than it is.
    if (shop.DicItemNowShow.size() != static_cast<std::size_t>(kBag)) state.SkipWithError("not every piece listed");
    platform::StateRegistry::ResetAll();
}

void BM_StableSortOfTheKeys(benchmark::State& state) {
    Fill();
    std::vector<features::shop::ShopInstance::SortKey> keys;
    for (const auto& [uid, item] : features::ItemInstance::Instance().PlayerItems) {
        const auto& e = item->equipinfo();
        // The first field marks worn pieces by uid alone, which relies on Fill dressing uids 1 to
        // 1200. Change both together.
        keys.push_back({uid <= kHeroes * kWorn ? 1 : 0, e.quality(), e.level(), e.position()});
    }
    std::vector<std::uint32_t> order(keys.size());
    for (auto _ : state) {
        // The indices are put back in order before each sort; otherwise every pass after the first
        // would sort data that is already ordered. Just the indices move, and with the descending
        // comparison worn pieces come first.
        for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&keys](std::uint32_t a, std::uint32_t b) { return keys[a] > keys[b]; });
        benchmark::DoNotOptimize(order.data());
    }
    platform::StateRegistry::ResetAll();
}

BENCHMARK(BM_SellListRefresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StableSortOfTheKeys)->Unit(benchmark::kMicrosecond);
// The names must equal the registered ones. These two benchmarks take no argument, so their names
// have no size suffix.
bench_support::RatioEntry r1{"BM_SellListRefresh", "BM_StableSortOfTheKeys", "aim: within 5"};

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarksWithRatios(argc, argv, {}); }
