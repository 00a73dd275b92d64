// Taking and giving back pooled objects against making and dropping a new one each time.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/Ratio.h"
#include "core/BoxedValueList.h"
#include "core/SimpleObjectListPool.h"

namespace {

using core::BoxedValue;
using core::BoxedValueList;

// At most one list is out at a time, since each iteration gives back what it took before the next
// begins.
void BM_BoxedValueListPool(benchmark::State& state) {
    for (auto _ : state) {
        std::shared_ptr<BoxedValueList> list = BoxedValueList::pool.Alloc();
        list->Add(BoxedValue::From(1));
        benchmark::DoNotOptimize(list.get());
        // Moved, as the benchmark must not use the list once it is back in the pool.
        BoxedValueList::pool.Recycle(std::move(list));
    }
}
BENCHMARK(BM_BoxedValueListPool);

// The list is dropped at the end of the loop body, so freeing it is timed along with making it.
void BM_BoxedValueListNew(benchmark::State& state) {
    for (auto _ : state) {
        auto list = std::make_shared<BoxedValueList>();
        list->Add(BoxedValue::From(1));
        benchmark::DoNotOptimize(list.get());
    }
}
BENCHMARK(BM_BoxedValueListNew);

void BM_SimpleObjectListPool(benchmark::State& state) {
    // Built before the loop, so its construction is not timed.
    core::SimpleObjectListPool<void*> pool(2, 4);
    for (auto _ : state) {
        auto list = pool.Alloc();
        // The list's own address merely serves as a handy pointer value; nothing reads through it.
        list->push_back(list.get());
        benchmark::DoNotOptimize(list.get());
        pool.Recycle(std::move(list));
    }
}
BENCHMARK(BM_SimpleObjectListPool);

void BM_ListNew(benchmark::State& state) {
    for (auto _ : state) {
        auto list = std::make_shared<std::vector<void*>>();
        // Makes room up front, so the push_back does not have to grow the vector.
        list->reserve(4);
        list->push_back(list.get());
        benchmark::DoNotOptimize(list.get());
    }
}
BENCHMARK(BM_ListNew);

// Below 1 means that pooling is cheaper than a new object each time.
bench_support::RatioEntry r1{"BM_BoxedValueListPool", "BM_BoxedValueListNew"};
bench_support::RatioEntry r2{"BM_SimpleObjectListPool", "BM_ListNew"};

}  // namespace
