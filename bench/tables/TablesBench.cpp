// Loading tables and looking texts up, each beside its anchor in the same run:
// the loader's decoding against protobuf's own ParseFromArray of the same bytes, and GetLocalString
// against a plain std::unordered_map lookup of the same keys.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/tables/TableManager.h"
#include "app/tables/TableAssetSource.h"
#include "bench/support/Ratio.h"
#include "bench/support/RunBenchmarks.h"
#include "platform/runtime/StateRegistry.h"
#include "tables/city/Player_level.pb.h"
#include "tables/system/Localen.pb.h"

namespace {

// Writes a base-128 varint: seven bits per byte, lowest group first, with the high bit set on
// every byte but the last. 300 goes out as AC 02: its low seven bits are 0x2C, marked to 0xAC, and
// 300 >> 7 leaves 2. Zero skips the loop and still writes one byte.
void PutVarint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

// Appends a length-delimited field: tag, byte count, then the payload. Wire type 2 sits in the low
// three bits of the tag, so field 1 gives 0x0A and field 2 gives 0x12.
void PutBytes(std::string& out, std::uint32_t field, const std::string& bytes) {
    PutVarint(out, (field << 3) | 2);
    PutVarint(out, bytes.size());
    out.append(bytes);
}

// The generated table, the lookup keys and the map anchor all build their keys here; a second
// spelling elsewhere would turn hits into misses.
std::string TextKey(int i) { return "ui_bench_screen_txt_label_" + std::to_string(i); }

// 20,000 keys of the length screen texts have, in the order an exporter writes them.
const std::string& LocalisationBytes() {
    // Built on the first call and kept until the program exits, so the spans BenchSource hands out
    // stay valid between loads.
    static const std::string bytes = [] {
        std::string out;
        for (int i = 0; i < 20000; ++i) {
            ExcelToProtobuf::Localen row;
            row.set_id(TextKey(i));
            row.set_en("Text number " + std::to_string(i) + " as a player would read it on a screen");
            std::string entry;
            // On the wire a protobuf map is a repeated entry message with the key in field 1 and
            // the value in field 2. Writing the entries by hand fixes their order, which
            // serialising a map would leave undefined.
            PutBytes(entry, 1, row.id());
            PutBytes(entry, 2, row.SerializeAsString());
            PutBytes(out, 1, entry);
        }
        return out;
    }();
    return bytes;
}

// 10,000 levels with two reward lines each.
const std::string& LevelBytes() {
    static const std::string bytes = [] {
        std::string out;
        for (int i = 1; i <= 10000; ++i) {
            ExcelToProtobuf::Player_level row;
            row.set_id(i);
            // The values grow with the level so that the varints differ in length: level 10000 has
            // exp 1,500,000, troop_num 6, vice_num 3 and hero_level 20,000.
            row.set_exp(i * 150);
            row.set_city_visit(1 + i % 5);
            row.set_troop_num(1 + i / 2000);
            row.set_vice_num(i / 3000);
            row.set_hero_level(i * 2);
            row.set_equip_level(i / 5);
            row.set_soldier_level(i / 4);
            for (int r = 0; r < 2; ++r) {
                auto* reward = row.add_reward();
                reward->set_id(100 + r);
                reward->set_count(i * (r + 1));
            }
            std::string entry;
            // The key is an integer here, so its tag is field 1 with wire type 0, not a
            // length-delimited field. Level 300 starts its entry with 08 AC 02.
            PutVarint(entry, 1 << 3);
            PutVarint(entry, static_cast<std::uint64_t>(i));
            PutBytes(entry, 2, row.SerializeAsString());
            PutBytes(out, 1, entry);
        }
        return out;
    }();
    return bytes;
}

class BenchSource : public app::TableAssetSource {
public:
    // Any name other than Table_Localen gets the level bytes, so a benchmark of a third table
    // needs its own case here. The span only borrows the static string, which is why Unload has
    // nothing to free.
    std::optional<std::span<const std::uint8_t>> Load(const std::string& name) override {
        const std::string& bytes = name == "Table_Localen" ? LocalisationBytes() : LevelBytes();
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    void Unload(const std::string&) override {}
};

// At the start of every run: the runs of this program's benchmarks are interleaved, and the
// others install sources of their own and may leave the pack's texts cached.
void InstallSource() {
    auto& manager = app::TableManager::Instance();
    manager.SetAssetSource(std::make_shared<BenchSource>());
    // Released after the source is replaced, so that the next request for texts reads from
    // BenchSource.
    manager.ReleaseTable<ExcelToProtobuf::Table_Localen>();
    app::TableManager::LanguageChange(1);
}

template <class T>
void LoadTable(benchmark::State& state, const std::string& (*bytes)()) {
    InstallSource();
    auto& manager = app::TableManager::Instance();
    for (auto _ : state) {
        // Without the release, later passes could be answered from the table already held and
        // would time no decoding. Its cost is part of the measured time.
        manager.ReleaseTable<T>();
        auto table = manager.GetTable<T>();
        benchmark::DoNotOptimize(table.Count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes().size()));
}

// The table is local to the pass, so building and destroying the message are timed along with the
// parse.
template <class T>
void ParseAnchor(benchmark::State& state, const std::string& (*bytes)()) {
    for (auto _ : state) {
        T table;
        const bool ok = table.ParseFromArray(bytes().data(), static_cast<int>(bytes().size()));
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(table.data().size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes().size()));
}

void BM_Load20000Texts(benchmark::State& state) { LoadTable<ExcelToProtobuf::Table_Localen>(state, LocalisationBytes); }
void BM_Anchor_Parse20000Texts(benchmark::State& state) {
    ParseAnchor<ExcelToProtobuf::Table_Localen>(state, LocalisationBytes);
}
void BM_Load10000Rows(benchmark::State& state) { LoadTable<ExcelToProtobuf::Table_Player_level>(state, LevelBytes); }
void BM_Anchor_Parse10000Rows(benchmark::State& state) {
    ParseAnchor<ExcelToProtobuf::Table_Player_level>(state, LevelBytes);
}

std::vector<std::string> LookupKeys() {
    std::vector<std::string> keys;
    // 7919 shares no factor with 20000, so the 1024 keys are distinct and scattered over the
    // table: 0, 7919, 15838, then 23757 - 20000 = 3757. The largest product, about 8.1 million,
    // fits an int.
    for (int i = 0; i < 1024; ++i) keys.push_back(TextKey((i * 7919) % 20000));
    // One miss among 1025 keys, so the path for an unknown key is taken once per round.
    keys.push_back("ui_bench_missing_key");
    return keys;
}

void BM_GetLocalString(benchmark::State& state) {
    InstallSource();
    auto& manager = app::TableManager::Instance();
    const std::vector<std::string> keys = LookupKeys();
    manager.GetLocalString(keys[0]);  // loaded before timing
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = manager.GetLocalString(keys[i++ % keys.size()]);
        benchmark::DoNotOptimize(text);
    }
}

void BM_Anchor_UnorderedMapLookup(benchmark::State& state) {
    std::unordered_map<std::string, std::string> texts;
    for (int i = 0; i < 20000; ++i) {
        // Same keys and same texts as LocalisationBytes, so both lookups copy strings of equal
        // length.
        texts.emplace(TextKey(i), "Text number " + std::to_string(i) + " as a player would read it on a screen");
    }
    const std::vector<std::string> keys = LookupKeys();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& key = keys[i++ % keys.size()];
        auto found = texts.find(key);
        // A hit copies the text and a miss builds a new string, so that the anchor also yields an
        // owned string per lookup.
        std::string text = found != texts.end() ? found->second : "ErrorKey:" + key;
        benchmark::DoNotOptimize(text);
    }
}

BENCHMARK(BM_Load20000Texts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Anchor_Parse20000Texts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load10000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Anchor_Parse10000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetLocalString);
BENCHMARK(BM_Anchor_UnorderedMapLookup);

// Subject first, anchor second. Both must match the registered function names exactly.
bench_support::RatioEntry r1{"BM_Load20000Texts", "BM_Anchor_Parse20000Texts", "aim: within 1.5"};
bench_support::RatioEntry r2{"BM_Load10000Rows", "BM_Anchor_Parse10000Rows", "aim: within 1.5"};
bench_support::RatioEntry r3{"BM_GetLocalString", "BM_Anchor_UnorderedMapLookup"};

}  // namespace

int main(int argc, char** argv) {
    const int rc = bench_support::RunBenchmarksWithRatios(argc, argv, {});
    // Runs after the last benchmark but before static objects are destroyed; the exit code is kept
    // from before the reset.
    platform::StateRegistry::ResetAll();
    return rc;
}
