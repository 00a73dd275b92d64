// The hero screen's red dots after one RefreshRedPoint: the eight visible hero list nodes and the
// two tab dots of the chosen hero, over a bag of 10,000 pieces while 200 heroes wear 6 each, beside
// its anchor, one plain walk of the bag reading every piece's slot and power. Aim: under 1 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "app/state/PlayerInfoInstance.h"
#include "app/tables/MemoryTableSource.h"
#include "app/tables/TableManager.h"
#include "bench/support/Ratio.h"
#include "bench/support/RunBenchmarks.h"
#include "features/heroes/TroopInstance.h"
#include "features/heroes/ui/NewHeroListNode.h"
#include "features/heroes/ui/UIHeroMain.h"
#include "features/items/ItemInstance.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/public_structs.pb.h"
#include "tables/city/Player_level.pb.h"
#include "tests/tables/TableBytes.h"

namespace {

constexpr int kBag = 10000;
constexpr int kHeroes = 200;
constexpr int kWorn = 6;
constexpr int kVisible = 8;

std::uint32_t Next(std::uint32_t& s) {
    s = s * 1664525u + 1013904223u;
    return s >> 8;
}

// Player level 1 allows equipment up to level 20; pieces of levels 1 to 40 at random slots.
void Fill() {
    platform::StateRegistry::ResetAll();
    auto tables = std::make_shared<app::MemoryTableSource>();
    ExcelToProtobuf::Player_level level;
    level.set_id(1);
    level.set_equip_level(20);
    tables->assets["Table_Player_level"] = tables_test::Entry(1, level);
    app::TableManager::Instance().SetAssetSource(tables);
    features::ItemInstance::InstallHooks();
    app::PlayerInfoInstance::Instance().FamilyLevel = 1;
    std::uint32_t seed = 11;
    auto& bag = features::ItemInstance::Instance().PlayerItems;
    for (int i = 0; i < kBag; ++i) {
        auto item = std::make_shared<msg::structs::ItemInfo>();
        item->set_uid(i + 1);
        item->set_cfgid(1001 + static_cast<std::int32_t>(Next(seed) % 60));
        item->set_count(1);
        auto* e = item->mutable_equipinfo();
        e->set_level(1 + static_cast<std::int32_t>(Next(seed) % 40));
        e->set_position(21 + static_cast<std::int32_t>(Next(seed) % 6));
        e->set_power(static_cast<std::int64_t>(Next(seed) % 10000));
        bag.emplace(i + 1, item);
    }
    auto& store = features::heroes::TroopInstance::Instance();
    for (int h = 0; h < kHeroes; ++h) {
        auto hero = std::make_shared<msg::structs::HeroInfo>();
        hero->set_cfgid(h + 1);
        // The worn pieces are the strongest of their slot, so no hero has better equipment
        // waiting and every query walks the whole bag.
        for (int w = 0; w < kWorn; ++w) {
            auto piece = *bag.at(h * kWorn + w + 1);
            piece.mutable_equipinfo()->set_position(21 + w);
            piece.mutable_equipinfo()->set_power(20000);
            *hero->add_equips() = piece;
        }
        store.DicHeroAll.emplace(h + 1, hero);
    }
    store.HeroAllChoose = 1;
}

void BM_HeroRedDots(benchmark::State& state) {
    Fill();
    auto& store = features::heroes::TroopInstance::Instance();
    int dots = 0;
    for (auto _ : state) {
        auto it = store.DicHeroAll.begin();
        for (int n = 0; n < kVisible; ++n, ++it) dots += features::heroes::ui::NewHeroListNode::RedDot(*it->second) ? 1 : 0;
        const auto tabs = features::heroes::ui::UIHeroMain::TabDots();
        dots += tabs.first + tabs.second;
        benchmark::DoNotOptimize(dots);
    }
    platform::StateRegistry::ResetAll();
}

void BM_PlainBagWalk(benchmark::State& state) {
    Fill();
    const auto& bag = features::ItemInstance::Instance().PlayerItems;
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const auto& [uid, item] : bag) sum += item->equipinfo().power() + item->equipinfo().position();
        benchmark::DoNotOptimize(sum);
    }
    platform::StateRegistry::ResetAll();
}

BENCHMARK(BM_HeroRedDots)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainBagWalk)->Unit(benchmark::kMicrosecond);
bench_support::RatioEntry r1{"BM_HeroRedDots", "BM_PlainBagWalk", "aim: under 1 ms"};

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarksWithRatios(argc, argv, {}); }
