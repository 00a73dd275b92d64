// Loading every map and combat table from the built pack through the loader, beside protobuf's own
// ParseFromArray of the same bytes into the generated table classes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "app/tables/TableAssetSource.h"
#include "app/tables/TableManager.h"
#include "bench/support/Ratio.h"
#include "platform/engine/AssetPackDelivery.h"
#include "tables/combat/Ai.pb.h"
#include "tables/combat/Arena.pb.h"
#include "tables/combat/Arena_born.pb.h"
#include "tables/combat/Arena_npc.pb.h"
#include "tables/combat/Arena_skill.pb.h"
#include "tables/combat/Arena_soldier.pb.h"
#include "tables/combat/Arena_soldier_color.pb.h"
#include "tables/combat/Arena_soldier_layout.pb.h"
#include "tables/combat/Arena_target_pos.pb.h"
#include "tables/combat/Arena_zone.pb.h"
#include "tables/combat/Assit_type.pb.h"
#include "tables/combat/Hero.pb.h"
#include "tables/combat/Hero_level.pb.h"
#include "tables/combat/Hero_quality.pb.h"
#include "tables/combat/Hero_sex.pb.h"
#include "tables/combat/Hero_skill.pb.h"
#include "tables/combat/Hero_tab.pb.h"
#include "tables/combat/Hero_type.pb.h"
#include "tables/combat/Hero_value_type.pb.h"
#include "tables/combat/Property.pb.h"
#include "tables/combat/Property_scope.pb.h"
#include "tables/combat/Pub_buff.pb.h"
#include "tables/combat/Skill.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "tables/combat/Soldier_series.pb.h"
#include "tables/combat/Soldier_type.pb.h"
#include "tables/map/Map_unit_layer.pb.h"
#include "tables/map/Map_unit_relation_type.pb.h"
#include "tables/map/Map_unit_type.pb.h"
#include "tables/map/Monster.pb.h"
#include "tables/map/Monster_refresh.pb.h"
#include "tables/map/Navmesh.pb.h"
#include "tables/map/Target_priority.pb.h"
#include "tables/map/Unit_map_layer.pb.h"
#include "tables/map/Unit_map_type.pb.h"
#include "tables/map/Unit_relation_type.pb.h"
#include "tables/map/Zone.pb.h"
#include "tables/map/Zone_item.pb.h"
#include "tables/map/Zone_type.pb.h"

namespace {

using namespace ExcelToProtobuf;

// An empty tag that carries a list of table types. Passing a TableList<...>{} lets a function
// template deduce the types and expand one call for each, so loading, parsing and reading the
// files share one list.
template <class... T>
struct TableList {};

using MapAndCombatTables =
    TableList<Table_Map_unit_layer, Table_Map_unit_relation_type, Table_Map_unit_type, Table_Unit_map_layer,
              Table_Unit_map_type, Table_Unit_relation_type, Table_Target_priority, Table_Monster,
              Table_Monster_refresh, Table_Zone, Table_Zone_item, Table_Zone_type, Table_Navmesh, Table_Arena,
              Table_Arena_born, Table_Arena_npc, Table_Ai, Table_Arena_soldier, Table_Arena_soldier_color,
              Table_Arena_soldier_layout, Table_Arena_skill, Table_Arena_target_pos, Table_Arena_zone, Table_Hero,
              Table_Hero_level, Table_Hero_quality, Table_Hero_sex, Table_Assit_type, Table_Hero_skill,
              Table_Hero_tab, Table_Hero_type, Table_Hero_value_type, Table_Property, Table_Property_scope,
              Table_Pub_buff, Table_Skill, Table_Soldier, Table_Soldier_series, Table_Soldier_type>;

// The table assets of the pack built beside the benchmark program.
class PackTables : public app::TableAssetSource {
public:
    // The files are read on the first call, before either benchmark enters its timed loop, and
    // both benchmarks then share the bytes.
    static PackTables& Instance() {
        static PackTables tables;
        return tables;
    }

    bool Complete() const { return missing_.empty(); }
    const std::string& Missing() const { return missing_; }
    // at() throws for a table that was not read, so callers check Complete() first.
    const std::string& Bytes(const std::string& name) const { return bytes_.at(name); }

    // The span points into bytes_, which only the constructor fills, so it stays valid as long as
    // this object does.
    std::optional<std::span<const std::uint8_t>> Load(const std::string& name) override {
        auto found = bytes_.find(name);
        if (found == bytes_.end()) return std::nullopt;
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(found->second.data()),
                                             found->second.size());
    }
    void Unload(const std::string&) override {}

private:
    PackTables() { Read(MapAndCombatTables{}); }

    // The parameter is unnamed because only its type matters. The fold over the comma operator
    // calls ReadOne once per table type, in list order.
    template <class... T>
    void Read(TableList<T...>) {
        // On Linux this link names the running program, so the search starts beside the binary
        // whatever the working directory is.
        const auto exe = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        const auto root = engine::AssetPackDelivery::FindRootNear(exe, "asset_base", 4);
        (ReadOne(root, T::descriptor()->name()), ...);
    }

    // Without a root the path is empty and cannot be opened, so every table ends up in missing_
    // and the benchmarks skip instead of timing a partial pack.
    void ReadOne(const std::optional<std::filesystem::path>& root, const std::string& name) {
        std::ifstream file(root ? *root / "asset_base" / "tables" / (name + ".bytes") : std::filesystem::path(),
                           std::ios::binary);
        if (!file.good()) {
            // Names are collected with a space after each, so the skip message lists all the
            // absent tables at once.
            missing_ += name + " ";
            return;
        }
        // The key is the message's short name without its package, the same name ParseOne looks
        // up.
        bytes_[name] = std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    std::map<std::string, std::string> bytes_;
    std::string missing_;
};

// Releases and then gets each table in list order, adding up the rows: tables of 3, 5 and 0 rows
// return 8. The sum gives the caller a value that depends on every table, which it passes to
// DoNotOptimize.
template <class... T>
std::size_t LoadAll(app::TableManager& manager, TableList<T...>) {
    std::size_t rows = 0;
    ((manager.ReleaseTable<T>(), rows += manager.GetTable<T>().Count()), ...);
    return rows;
}

// Parses one table into a fresh local message and returns its row count. The message is destroyed
// on return, so its teardown is timed along with the parse. A failed parse adds 0 to the sum.
template <class T>
std::size_t ParseOne(const PackTables& pack) {
    const std::string& bytes = pack.Bytes(T::descriptor()->name());
    T table;
    if (!table.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) return 0;
    return table.data().size();
}

// The fold with + has no starting value, so the list needs at least one type to compile.
template <class... T>
std::size_t ParseAll(const PackTables& pack, TableList<T...>) {
    return (ParseOne<T>(pack) + ...);
}

void BM_LoadMapAndCombatTables(benchmark::State& state) {
    PackTables& pack = PackTables::Instance();
    // Checked before the loop: a skipped run is left out of the reporter's figures, and the ratio
    // prints as "not measured".
    if (!pack.Complete()) {
        state.SkipWithError(("the built pack lacks " + pack.Missing()).c_str());
        return;
    }
    // The library may call this function several times, to settle the iteration count and for each
    // repetition. The source is therefore set on each call, outside the timed loop.
    auto& manager = app::TableManager::Instance();
    // A source that does not own the tables; the benchmark's pack outlives the loader's use of it.
    manager.SetAssetSource(std::shared_ptr<app::TableAssetSource>(&pack, [](app::TableAssetSource*) {}));
    for (auto _ : state) benchmark::DoNotOptimize(LoadAll(manager, MapAndCombatTables{}));
    // The manager comes from Instance() and lives on after this function, so the pack is detached
    // from it again.
    manager.SetAssetSource(nullptr);
}

void BM_Anchor_ParseMapAndCombatTables(benchmark::State& state) {
    PackTables& pack = PackTables::Instance();
    if (!pack.Complete()) {
        state.SkipWithError(("the built pack lacks " + pack.Missing()).c_str());
        return;
    }
    // Parses the same bytes from the pack directly, without the manager, so the ratio shows what
    // the loader costs relative to plain parsing.
    for (auto _ : state) benchmark::DoNotOptimize(ParseAll(pack, MapAndCombatTables{}));
}

BENCHMARK(BM_LoadMapAndCombatTables)->Unit(benchmark::kMicrosecond);
// The shared unit makes both times in the ratio line read in microseconds.
BENCHMARK(BM_Anchor_ParseMapAndCombatTables)->Unit(benchmark::kMicrosecond);

// These strings are matched against the reported names, so renaming a benchmark function means
// changing them too.
bench_support::RatioEntry r{"BM_LoadMapAndCombatTables", "BM_Anchor_ParseMapAndCombatTables", "aim: within 1.5"};

}  // namespace
