// Saving the event list (the stream, a temporary file, its sync and the rename) at 100, 1,000 and
// 10,000 records, beside one plain write of the same bytes; the stream alone, without the file,
// beside a plain concatenation of the same texts; and the growth of both from 1,000 to 10,000
// records, which should stay linear; and one saved event of the SDK's worker at 1,000 records and
// at the cap, beside the save that read the file for each event.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/support/Ratio.h"
#include "sdk/services/EventListFile.h"
#include "sdk/services/SavedEventList.h"

namespace {

sdk::EventListFile::List Events(int n) {
    sdk::EventListFile::List list;
    list.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        sdk::EventListFile::Record r;
        r["trace_id"] = "5f0c3a9e2b7d4c1a8e6f0b3d9a2c7e41";
        r["action"] = i % 3 ? "orn_login" : "channel_login";
        r["platform"] = "Anonymous";
        r["timestamp"] = std::to_string(1700000000000LL + i);
        r["client_id"] = "1001:1.2";
        r["device_id"] = "9c2f6a0e8b5d4f1e";
        r["account_id"] = "100042";
        r["character_id"] = "1000421";
        r["bundle_id"] = "com.corvane.client";
        r["sdk_version"] = "v3.1.1-stable";
        r["device_info"] = R"({"cpu":"x86_64","cores":"8","mem":"16000","gpu":"llvmpipe"})";
        r["message"] = "success: True, message: Request success, data: step " + std::to_string(i);
        list.push_back(std::move(r));
    }
    return list;
}

std::string Path(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("bench_event_list_") + name + "_" +
                                                      std::to_string(::getpid())))
        .string();
}

void BM_EventListSave(benchmark::State& state) {
    const auto list = Events(static_cast<int>(state.range(0)));
    const std::string path = Path("save");
    for (auto _ : state) {
        if (!sdk::EventListFile::Write(path, list)) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(sdk::EventListFile::Serialize(list).size()));
    std::filesystem::remove(path);
}
BENCHMARK(BM_EventListSave)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PlainWrite(benchmark::State& state) {
    const std::string bytes = sdk::EventListFile::Serialize(Events(static_cast<int>(state.range(0))));
    const std::string path = Path("plain");
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
        ::close(fd);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
    std::filesystem::remove(path);
}
BENCHMARK(BM_PlainWrite)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

bench_support::RatioEntry r100{"BM_EventListSave/100/real_time", "BM_PlainWrite/100/real_time",
                               "the save adds the stream, a sync and a rename"};
bench_support::RatioEntry r1000{"BM_EventListSave/1000/real_time", "BM_PlainWrite/1000/real_time"};
bench_support::RatioEntry r10000{"BM_EventListSave/10000/real_time", "BM_PlainWrite/10000/real_time"};
bench_support::RatioEntry growth{"BM_EventListSave/10000/real_time", "BM_EventListSave/1000/real_time",
                                 "linear: aim within 12"};

// The stream alone: no file, no sync.
void BM_EventListSerialize(benchmark::State& state) {
    const auto list = Events(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out = sdk::EventListFile::Serialize(list);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_EventListSerialize)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Anchor: every key and value of the list appended to one text with its length, the least any
// stream of these records writes.
void BM_PlainConcatenation(benchmark::State& state) {
    const auto list = Events(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string out;
        for (const auto& record : list) {
            for (const auto& [key, value] : record) {
                out.push_back(static_cast<char>(key.size()));
                out += key;
                out.push_back(static_cast<char>(value.size()));
                out += value;
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PlainConcatenation)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

bench_support::RatioEntry s100{"BM_EventListSerialize/100", "BM_PlainConcatenation/100",
                               "the stream beside the bare texts"};
bench_support::RatioEntry s1000{"BM_EventListSerialize/1000", "BM_PlainConcatenation/1000"};
bench_support::RatioEntry s10000{"BM_EventListSerialize/10000", "BM_PlainConcatenation/10000"};
bench_support::RatioEntry serializeGrowth{"BM_EventListSerialize/10000", "BM_EventListSerialize/1000",
                                          "linear: aim within 12"};

// One saved event as the SDK's worker saves it: the list, read from its file once and kept, gets
// a record and is written whole; beside the save that read the file again for every event (its
// anchor). At 1,000 records and at the cap a player reaches whose uploads keep failing. `held_MB`
// is the heap the kept list holds between saves.
constexpr int kCap = 56672;

sdk::EventListFile::Record NewEvent(std::int64_t i) {
    auto record = Events(1).front();
    record["timestamp"] = std::to_string(1800000000000LL + i);
    return record;
}

void BM_SavedEventSave(benchmark::State& state) {
    const std::string path = Path("kept");
    if (!sdk::EventListFile::Write(path, Events(static_cast<int>(state.range(0))))) state.SkipWithError("write failed");
    const auto before = ::mallinfo2().uordblks;
    sdk::SavedEventList list(path);
    const std::size_t records = list.Records().size();
    state.counters["held_MB"] = static_cast<double>(::mallinfo2().uordblks - before) / 1e6;
    std::int64_t i = 0;
    for (auto _ : state) {
        list.Add(NewEvent(i++));
        if (!list.Flush()) state.SkipWithError("save failed");
    }
    state.counters["records"] = static_cast<double>(records);
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::filesystem::remove(path);
}
BENCHMARK(BM_SavedEventSave)->Arg(1000)->Arg(kCap)->Unit(benchmark::kMillisecond)->UseRealTime();

// Anchor: the save that reads the whole list file for each event, adds the record and writes it.
void BM_RereadingSave(benchmark::State& state) {
    const std::string path = Path("reread");
    if (!sdk::EventListFile::Write(path, Events(static_cast<int>(state.range(0))))) state.SkipWithError("write failed");
    std::int64_t i = 0;
    for (auto _ : state) {
        auto list = sdk::EventListFile::Read(path).value_or(sdk::EventListFile::List());
        list.push_back(NewEvent(i++));
        if (!sdk::EventListFile::Write(path, list)) state.SkipWithError("save failed");
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_RereadingSave)->Arg(1000)->Arg(kCap)->Unit(benchmark::kMillisecond)->UseRealTime();

bench_support::RatioEntry kept1000{"BM_SavedEventSave/1000/real_time", "BM_RereadingSave/1000/real_time",
                                   "a save of the kept list beside one that reads the file again"};
bench_support::RatioEntry keptCap{"BM_SavedEventSave/56672/real_time", "BM_RereadingSave/56672/real_time"};

}  // namespace
