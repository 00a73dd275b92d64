// Publishing on the bus against a plain loop over std::function (the practical limit) and
// against boost::signals2. And subscribing many owners to one id (as the rows of a long list do)
// against connecting as many slots to one boost::signals2 signal: 10x the owners cost about 10x;
// and as many owners unsubscribing one by one, also about 10x.
#include <benchmark/benchmark.h>

#include <boost/signals2.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/Ratio.h"
#include "core/EventManager.h"
#include "platform/runtime/StateRegistry.h"

namespace {

using core::EventManager;
using core::MyEventAction;

// The bus benchmarks all use this one id on the shared instance, so each clears its subscriptions
// before it returns; one left behind would reach a later benchmark's publishes.
constexpr int kEv = 31008;

// The handlers add their arguments to `sum`, so every delivery leaves a result that the compiler
// has to keep.
struct Sink {
    std::int64_t sum = 0;
    void OnInt(int v) { sum += v; }
    // For the first publish of 0, 2, 3.0f and "text" this adds 0 + 2 + 3 + 4 = 9.
    void OnFour(int a, std::int64_t b, float c, const std::string& d) {
        sum += a + b + static_cast<std::int64_t>(c) + static_cast<std::int64_t>(d.size());
    }
    void OnLong(std::int64_t v) { sum += v; }
    // Does the same arithmetic as OnFour, so the two differ only in the argument types they take.
    void OnFourWide(std::int64_t a, std::int64_t b, double c, const std::string& d) {
        sum += a + b + static_cast<std::int64_t>(c) + static_cast<std::int64_t>(d.size());
    }
};

void BM_StdFunctionLoop(benchmark::State& state) {
    // Sized once and never grown, so the references the subscribers capture stay valid.
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    std::vector<std::function<void(int)>> subscribers;
    for (Sink& s : sinks) subscribers.emplace_back([&s](int v) { s.OnInt(v); });
    int v = 0;
    for (auto _ : state) {
        for (const auto& f : subscribers) f(v);
        ++v;
        // Makes the compiler treat memory as read and written here, so the sums cannot be gathered
        // over several iterations.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sinks.data());
}
BENCHMARK(BM_StdFunctionLoop)->Arg(1)->Arg(5);

void BM_Signals2(benchmark::State& state) {
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    boost::signals2::signal<void(int)> signal;
    // The signal is declared after the sinks and so destroyed before them; no slot outlives the
    // sink it refers to.
    for (Sink& s : sinks) signal.connect([&s](int v) { s.OnInt(v); });
    int v = 0;
    for (auto _ : state) {
        signal(v);
        ++v;
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sinks.data());
}
BENCHMARK(BM_Signals2)->Arg(1)->Arg(5);

void BM_BusExact(benchmark::State& state) {
    // The reset comes before the reference to the instance is taken, so none is held across it.
    platform::StateRegistry::ResetAll();
    EventManager& bus = EventManager::Instance();
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    // Bound to a raw pointer, which shares no ownership: the sinks must stay alive until
    // ClearAllSubscribe below.
    for (Sink& s : sinks) bus.Subscribe(kEv, MyEventAction<int>::Bind<&Sink::OnInt>(&s));
    int v = 0;
    for (auto _ : state) {
        bus.Publish(kEv, v);
        ++v;
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sinks.data());
    bus.ClearAllSubscribe();
}
BENCHMARK(BM_BusExact)->Arg(1)->Arg(5);

// The anchor of the converting path: the same publish to subscribers of the published types.
void BM_BusExactFour(benchmark::State& state) {
    platform::StateRegistry::ResetAll();
    EventManager& bus = EventManager::Instance();
    Sink sink;
    bus.Subscribe(kEv, MyEventAction<int, std::int64_t, float, std::string>::Bind<&Sink::OnFour>(&sink));
    const std::string text = "text";
    int v = 0;
    for (auto _ : state) {
        // The types are spelled out because deduction would take the literal 2 as an int, and the
        // publish would no longer match the subscriber's std::int64_t. The string is built before
        // the loop, so its construction is not timed.
        bus.Publish<int, std::int64_t, float, std::string>(kEv, v, 2, 3.0f, text);
        ++v;
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sink.sum);
    bus.ClearAllSubscribe();
}
BENCHMARK(BM_BusExactFour);

// Published as int, taken as a 64-bit integer: packed as a variant value and read back.
void BM_BusConverting1(benchmark::State& state) {
    platform::StateRegistry::ResetAll();
    EventManager& bus = EventManager::Instance();
    Sink sink;
    bus.Subscribe(kEv, MyEventAction<std::int64_t>::Bind<&Sink::OnLong>(&sink));
    int v = 0;
    for (auto _ : state) {
        bus.Publish(kEv, v);
        ++v;
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sink.sum);
    bus.ClearAllSubscribe();
}
BENCHMARK(BM_BusConverting1);

// Publishes exactly what BM_BusExactFour does, but the subscriber takes the first argument as
// std::int64_t instead of int and the third as double instead of float. The other two types
// already match.
void BM_BusConverting4(benchmark::State& state) {
    platform::StateRegistry::ResetAll();
    EventManager& bus = EventManager::Instance();
    Sink sink;
    bus.Subscribe(kEv, MyEventAction<std::int64_t, std::int64_t, double, std::string>::Bind<&Sink::OnFourWide>(&sink));
    const std::string text = "text";
    int v = 0;
    for (auto _ : state) {
        bus.Publish<int, std::int64_t, float, std::string>(kEv, v, 2, 3.0f, text);
        ++v;
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sink.sum);
    bus.ClearAllSubscribe();
}
BENCHMARK(BM_BusConverting4);

// `n` shared owners subscribed to one id, then the id cleared (outside the timing).
void BM_BusSubscribeMany(benchmark::State& state) {
    platform::StateRegistry::ResetAll();
    EventManager& bus = EventManager::Instance();
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<std::shared_ptr<Sink>> sinks;
    for (std::size_t i = 0; i < n; ++i) sinks.push_back(std::make_shared<Sink>());
    for (auto _ : state) {
        for (const auto& s : sinks) bus.Subscribe(kEv, MyEventAction<int>::Bind<&Sink::OnInt>(s));
        state.PauseTiming();
        // Empties the id before the next iteration; otherwise the list would grow by `n` each time
        // and later iterations would measure a longer one.
        bus.RemoveAllSubscribe(kEv);
        state.ResumeTiming();
    }
    bus.ClearAllSubscribe();
}
BENCHMARK(BM_BusSubscribeMany)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// `n` shared owners subscribed to one id (outside the timing), then each unsubscribing, in the
// order they subscribed and the other way round, as the rows of a long list do when it closes.
void BM_BusUnsubscribeMany(benchmark::State& state) {
    platform::StateRegistry::ResetAll();
    EventManager& bus = EventManager::Instance();
    const auto n = static_cast<std::size_t>(state.range(0));
    // Both orders are run because a list searched from one end is quick in one order and quadratic
    // in the other, where 10x the owners would cost about 100x.
    const bool backwards = state.range(1) != 0;
    std::vector<std::shared_ptr<Sink>> sinks;
    for (std::size_t i = 0; i < n; ++i) sinks.push_back(std::make_shared<Sink>());
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& s : sinks) bus.Subscribe(kEv, MyEventAction<int>::Bind<&Sink::OnInt>(s));
        state.ResumeTiming();
        for (std::size_t i = 0; i < n; ++i) {
            // With n = 1000 and backwards set, i = 0 picks sinks[999] and i = 999 picks sinks[0].
            const auto& s = sinks[backwards ? n - 1 - i : i];
            // The action is bound anew from the raw pointer, so removal relies on it matching the
            // one subscribed through the shared_ptr. The loop has to take out every owner, as
            // nothing else empties the id between iterations.
            bus.Unsubscribe(kEv, MyEventAction<int>::Bind<&Sink::OnInt>(s.get()));
        }
    }
    bus.ClearAllSubscribe();
}
BENCHMARK(BM_BusUnsubscribeMany)->Args({1000, 0})->Args({10000, 0})->Args({1000, 1})->Args({10000, 1})->Unit(benchmark::kMicrosecond);

void BM_Signals2ConnectMany(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<std::shared_ptr<Sink>> sinks;
    for (std::size_t i = 0; i < n; ++i) sinks.push_back(std::make_shared<Sink>());
    for (auto _ : state) {
        // A new signal for each iteration starts with no slots. It is held by pointer so that its
        // destruction, with all its connections, can fall in the paused part.
        auto signal = std::make_unique<boost::signals2::signal<void(int)>>();
        for (const auto& s : sinks) {
            // The slot binds the raw pointer and tracks the owner weakly. Binding the shared_ptr
            // itself would keep the sink alive for as long as the connection.
            signal->connect(boost::signals2::signal<void(int)>::slot_type(&Sink::OnInt, s.get(), boost::placeholders::_1).track_foreign(s));
        }
        state.PauseTiming();
        signal.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Signals2ConnectMany)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Subject first, anchor second, each by its full benchmark name with the arguments: Arg(5) on
// BM_BusExact gives "BM_BusExact/5". A renamed benchmark or changed argument must be followed
// here.
bench_support::RatioEntry r1{"BM_BusExact/1", "BM_StdFunctionLoop/1"};
bench_support::RatioEntry r2{"BM_BusExact/5", "BM_StdFunctionLoop/5", "aim: within 1.5"};
bench_support::RatioEntry r3{"BM_BusExact/1", "BM_Signals2/1"};
bench_support::RatioEntry r4{"BM_BusExact/5", "BM_Signals2/5"};
// The first of these two gives the price of converting over an exact publish, the second the whole
// distance from a plain call.
bench_support::RatioEntry r5{"BM_BusConverting1", "BM_BusExact/1"};
bench_support::RatioEntry r6{"BM_BusConverting1", "BM_StdFunctionLoop/1"};
bench_support::RatioEntry r7{"BM_BusConverting4", "BM_BusExactFour"};
// The anchor is the same benchmark at a tenth of the size, so the ratio shows growth: about 10 if
// linear, about 100 if quadratic.
bench_support::RatioEntry r8{"BM_BusSubscribeMany/10000", "BM_BusSubscribeMany/1000",
                             "10x the owners subscribing to one id: aim about 10 (linear)"};
bench_support::RatioEntry r9{"BM_BusSubscribeMany/10000", "BM_Signals2ConnectMany/10000"};
bench_support::RatioEntry r10{"BM_BusUnsubscribeMany/10000/0", "BM_BusUnsubscribeMany/1000/0",
                              "10x the owners unsubscribing in the order they came: aim about 10 (linear), under 15"};
bench_support::RatioEntry r11{"BM_BusUnsubscribeMany/10000/1", "BM_BusUnsubscribeMany/1000/1",
                              "the same, the last first: aim about 10 (linear), under 15"};

}  // namespace
