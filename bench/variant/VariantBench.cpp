// The variant values and pools on the event bus's converting path, against their anchors:
// std::any for the packing and reading of one argument, a fresh make_shared per delivery for
// the pools, std::from_chars for the text parses. Prints each ratio (subject / anchor) and,
// for the pools, the heap allocations per iteration in steady state.
#include <benchmark/benchmark.h>

#include <any>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/Ratio.h"
#include "bench/support/RunBenchmarks.h"
#include "core/BoxedValueList.h"
#include "core/SimpleObjectListPool.h"
#include "platform/runtime/TextParser.h"

namespace {

// Each entry names the subject first and its anchor second, spelled as the functions registered
// below. Renaming a benchmark means renaming it here too.
bench_support::RatioEntry r1{"BM_BoxedIntRoundTrip", "BM_AnyIntRoundTrip"};
// Shares the anchor of r1, because std::any has no converting read: any_cast to std::int64_t on a
// held int throws.
bench_support::RatioEntry r2{"BM_BoxedIntReadAsLong", "BM_AnyIntRoundTrip"};
bench_support::RatioEntry r3{"BM_BoxedTextRoundTrip", "BM_AnyTextRoundTrip"};
bench_support::RatioEntry r4{"BM_ListPoolDelivery", "BM_FreshListDelivery"};
bench_support::RatioEntry r5{"BM_SimpleListPool", "BM_FreshVector"};
bench_support::RatioEntry r6{"BM_ParseInt64", "BM_FromCharsInt64"};
bench_support::RatioEntry r7{"BM_ParseDouble", "BM_FromCharsDouble"};

// Allocations per iteration, measured over the timed loop.
class AllocationScope {
public:
    // The count is taken at construction, so whatever is allocated earlier in the function stays
    // out of the result. Declare the scope after any set-up and directly before the timed loop.
    explicit AllocationScope(benchmark::State& state) : state_(state), start_(bench_support::Allocations()) {}
    // Runs when the benchmark function returns, after the loop, when the iteration count is final.
    // 2,000 allocations over 1,000 iterations are reported as 2.
    ~AllocationScope() {
        const auto n = bench_support::Allocations() - start_;
        state_.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(n) / static_cast<double>(state_.iterations()));
    }

private:
    benchmark::State& state_;
    std::int64_t start_;
};

// The value changes on every pass and the sum is handed to DoNotOptimize, so the compiler can't
// fold the round trip into a constant.
void BM_AnyIntRoundTrip(benchmark::State& state) {
    int v = 0;
    std::int64_t sum = 0;
    for (auto _ : state) {
        std::any a = v++;
        sum += std::any_cast<int>(a);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_AnyIntRoundTrip);

void BM_BoxedIntRoundTrip(benchmark::State& state) {
    int v = 0;
    std::int64_t sum = 0;
    for (auto _ : state) {
        const core::BoxedValue b = core::BoxedValue::From(v++);
        sum += b.Get<int>();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BoxedIntRoundTrip);

// Packs an int but reads a std::int64_t, so the read has to convert; the difference from
// BM_BoxedIntRoundTrip is the price of that.
void BM_BoxedIntReadAsLong(benchmark::State& state) {
    int v = 0;
    std::int64_t sum = 0;
    for (auto _ : state) {
        const core::BoxedValue b = core::BoxedValue::From(v++);
        sum += b.Get<std::int64_t>();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BoxedIntReadAsLong);

void BM_AnyTextRoundTrip(benchmark::State& state) {
    // At 42 characters the text exceeds the inline buffers of the common standard libraries, so
    // copying it needs the heap.
    const std::string text = "a text longer than the small-string buffer";
    std::size_t sum = 0;
    for (auto _ : state) {
        std::any a = text;
        // Casting to a const reference reads the held string in place; casting to std::string
        // would add a second copy to each pass.
        sum += std::any_cast<const std::string&>(a).size();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_AnyTextRoundTrip);

void BM_BoxedTextRoundTrip(benchmark::State& state) {
    const std::string text = "a text longer than the small-string buffer";
    std::size_t sum = 0;
    for (auto _ : state) {
        const core::BoxedValue b = core::BoxedValue::From(text);
        sum += b.Get<std::string>().size();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BoxedTextRoundTrip);

// One converting delivery of (int, float): take a list, pack, read back, give it back.
void BM_ListPoolDelivery(benchmark::State& state) {
    std::int64_t sum = 0;
    int v = 0;
    for (int i = 0; i < 4; ++i) core::BoxedValueList::pool.Recycle(core::BoxedValueList::pool.Alloc());  // warm-up
    // Placed after the warm-up, so the allocations that first fill the pool are not counted.
    AllocationScope allocs(state);
    for (auto _ : state) {
        auto list = core::BoxedValueList::pool.Alloc();
        list->Add(core::BoxedValue::From(v++));
        list->Add(core::BoxedValue::From(1.5f));
        // Both reads convert, int to std::int64_t and float to double. The first pass adds 0 + 1,
        // since 1.5 is truncated to 1.
        sum += (*list)[0].Get<std::int64_t>() + static_cast<std::int64_t>((*list)[1].Get<double>());
        // The move gives the list up, so the values are read before this line and the list must
        // not be touched after it.
        core::BoxedValueList::pool.Recycle(std::move(list));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ListPoolDelivery);

// Same packing and reading as BM_ListPoolDelivery, but the list is created and destroyed within
// each pass, and both are timed.
void BM_FreshListDelivery(benchmark::State& state) {
    std::int64_t sum = 0;
    int v = 0;
    AllocationScope allocs(state);
    for (auto _ : state) {
        auto list = std::make_shared<core::BoxedValueList>();
        list->Add(core::BoxedValue::From(v++));
        list->Add(core::BoxedValue::From(1.5f));
        sum += (*list)[0].Get<std::int64_t>() + static_cast<std::int64_t>((*list)[1].Get<double>());
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_FreshListDelivery);

void BM_SimpleListPool(benchmark::State& state) {
    core::SimpleObjectListPool<void*> pool(2, 4);
    // Just a non-null address to store; it is never dereferenced.
    void* item = &pool;
    // The pool is constructed before counting starts, but there is no warm-up: what the first
    // Alloc allocates is counted and spread over all iterations.
    AllocationScope allocs(state);
    for (auto _ : state) {
        auto list = pool.Alloc();
        list->assign(3, item);
        benchmark::DoNotOptimize(list->data());
        pool.Recycle(std::move(list));
    }
}
BENCHMARK(BM_SimpleListPool);

void BM_FreshVector(benchmark::State& state) {
    void* item = &state;
    AllocationScope allocs(state);
    for (auto _ : state) {
        auto list = std::make_shared<std::vector<void*>>();
        // With room for four, assigning three items doesn't grow the vector. Each pass therefore
        // makes two allocations: the shared block and the buffer.
        list->reserve(4);
        list->assign(3, item);
        benchmark::DoNotOptimize(list->data());
    }
}
BENCHMARK(BM_FreshVector);

// Both text arrays must keep a power-of-two length that fits the mask: i++ & 3 walks 0, 1, 2, 3
// and starts again. The second integer is one above the smallest std::int64_t.
const char* const kIntTexts[] = {"42", "-9223372036854775807", "123456", "7"};
const char* const kRealTexts[] = {"4.2", "-1.5e10", "123456.789", "0.001"};

void BM_ParseInt64(benchmark::State& state) {
    std::int64_t sum = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        std::int64_t v = 0;
        platform::TextParser::ParseInt64(kIntTexts[i++ & 3], v);
        sum += v;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ParseInt64);

void BM_FromCharsInt64(benchmark::State& state) {
    std::int64_t sum = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        // Building the view measures the length of the C string, so that scan is inside the timed
        // loop.
        const std::string_view t = kIntTexts[i++ & 3];
        std::int64_t v = 0;
        std::from_chars(t.data(), t.data() + t.size(), v);
        sum += v;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_FromCharsInt64);

void BM_ParseDouble(benchmark::State& state) {
    double sum = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        double v = 0;
        platform::TextParser::ParseDouble(kRealTexts[i++ & 3], v);
        sum += v;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ParseDouble);

// The default format of from_chars takes both fixed and exponent notation, so "-1.5e10" is read
// whole like the others.
void BM_FromCharsDouble(benchmark::State& state) {
    double sum = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string_view t = kRealTexts[i++ & 3];
        double v = 0;
        std::from_chars(t.data(), t.data() + t.size(), v);
        sum += v;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_FromCharsDouble);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarksWithRatios(argc, argv, {}); }
