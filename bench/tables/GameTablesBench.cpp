// Loading the task, item and city tables of the pack through the table loader, beside protobuf's own
// ParseFromArray of the same bytes into each table's generated container.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include "app/tables/TableAssetSource.h"
#include "app/tables/TableManager.h"
#include "bench/support/Ratio.h"
#include "tests/support/ShippedTables.h"

namespace {

// Both benchmarks and the byte count walk this one list, so they cover the same tables.
constexpr const auto& kTables = testsupport::kTaskItemCityTables;

// The tables' bytes, read once from the pack the build assembled.
const std::map<std::string, std::string>& PackBytes() {
    // The first call reads the files and later calls return the same map, which is not changed
    // again. Spans and pointers into its strings therefore stay valid until the program exits.
    static const std::map<std::string, std::string> bytes = [] {
        std::map<std::string, std::string> read;
        for (const char* name : kTables) {
            std::ifstream file(std::filesystem::path(CLIENT_PACK_TABLES_DIR) / (std::string(name) + ".bytes"),
                               std::ios::binary);
            // A file that did not open yields an empty string here, which BM_LoadGameTables checks
            // for before timing.
            read[name] = std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        }
        return read;
    }();
    return bytes;
}

std::int64_t TotalBytes() {
    std::int64_t total = 0;
    for (const auto& [name, bytes] : PackBytes()) total += static_cast<std::int64_t>(bytes.size());
    return total;
}

class PackBytesSource : public app::TableAssetSource {
public:
    // Hands out a view of the string in PackBytes() without copying, so there is nothing for
    // Unload to give back.
    std::optional<std::span<const std::uint8_t>> Load(const std::string& name) override {
        auto found = PackBytes().find(name);
        if (found == PackBytes().end()) return std::nullopt;
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(found->second.data()),
                                             found->second.size());
    }
    void Unload(const std::string&) override {}
};

void BM_LoadGameTables(benchmark::State& state) {
    auto& manager = app::TableManager::Instance();
    manager.SetAssetSource(std::make_shared<PackBytesSource>());
    for (const char* name : kTables) {
        // The empty check comes first, so the manager is not asked for a table that has no bytes.
        // Skipping marks the run as failed, and its ratio then prints as "not measured".
        if (PackBytes().at(name).empty() || manager.GetTableData(name)->Count() == 0) {
            state.SkipWithError((std::string(name) + " is missing from the pack").c_str());
            return;
        }
    }
    for (auto _ : state) {
        for (const char* name : kTables) {
            // The release sits inside the timed loop, so its cost counts as part of the load.
            manager.ReleaseTable(name);
            benchmark::DoNotOptimize(manager.GetTableData(name)->Count());
        }
    }
    // Each iteration goes through all the tables once, so 100 iterations over 2 MB count as 200
    // MB.
    state.SetBytesProcessed(state.iterations() * TotalBytes());
}

void BM_Anchor_ParseGameTables(benchmark::State& state) {
    const auto* pool = google::protobuf::DescriptorPool::generated_pool();
    auto* factory = google::protobuf::MessageFactory::generated_factory();
    // Prototypes and byte strings are looked up before the loop, which leaves only creating,
    // parsing and destroying messages in the timing.
    std::vector<std::pair<const google::protobuf::Message*, const std::string*>> tables;
    for (const char* name : kTables) {
        const auto* descriptor = pool->FindMessageTypeByName(std::string("ExcelToProtobuf.") + name);
        tables.emplace_back(factory->GetPrototype(descriptor), &PackBytes().at(name));
    }
    for (auto _ : state) {
        for (const auto& [prototype, bytes] : tables) {
            // A new message each time keeps the parse from reusing memory of the previous one. It
            // is destroyed at the end of the loop body, within the measured time.
            std::unique_ptr<google::protobuf::Message> table(prototype->New());
            const bool ok = table->ParseFromArray(bytes->data(), static_cast<int>(bytes->size()));
            // Keeps the compiler from dropping a parse whose result is otherwise unused.
            benchmark::DoNotOptimize(ok);
            benchmark::DoNotOptimize(table.get());
        }
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes());
}

BENCHMARK(BM_LoadGameTables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Anchor_ParseGameTables)->Unit(benchmark::kMicrosecond);

// Both names must equal the registered benchmark names exactly, or the lookup finds no figures.
bench_support::RatioEntry gameTables{"BM_LoadGameTables", "BM_Anchor_ParseGameTables", "aim: within 1.5"};

}  // namespace
