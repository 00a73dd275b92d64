// The receive path (frame cutting and parsing) against raw ParseFromArray of the same
// payloads after the same receive copy, and the receive ring (built on a runtime-sized boost::lockfree::spsc_queue) against
// the compile-time sized spsc_queue of the same capacity.
#include <benchmark/benchmark.h>

#include <pthread.h>
#include <sched.h>

#include <google/protobuf/message.h>

#include <boost/lockfree/spsc_queue.hpp>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/network/ConcurrentQueue.h"
#include "app/network/FrameCutter.h"
#include "bench/support/Ratio.h"
#include "bench/support/RunBenchmarks.h"
#include "player.pb.h"
#include "protocol/MsgCode.h"
#include "protocol/MsgFactory.h"

namespace {

struct Stream {
    std::string bytes;
    std::vector<std::pair<std::size_t, std::size_t>> payloads;  // offset, size
    std::int32_t code = 0;
};

void PutLittleEndian32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void AddFrame(Stream& s, std::int32_t code, const std::string& payload) {
    PutLittleEndian32(s.bytes, static_cast<std::uint32_t>(payload.size() + 4));
    PutLittleEndian32(s.bytes, static_cast<std::uint32_t>(code));
    s.payloads.emplace_back(s.bytes.size(), payload.size());
    s.bytes += payload;
    s.code = code;
}

// 10,000 player notices of about 60 bytes each: two 512 KiB receives.
const Stream& SmallFrames() {
    static const Stream stream = [] {
        Stream s;
        for (int i = 0; i < 10000; ++i) {
            msg::player::PlayerBasicNtf m;
            m.set_maincityid(100 + i % 7);
            m.set_level(i % 60);
            m.set_exp(1000000LL + i);
            m.set_power(123456789LL * (i % 5 + 1));
            m.set_havereceivelevel(i % 10);
            m.set_playername("player-" + std::to_string(i));
            m.set_lastchangenametime(1700000000000LL + i);
            m.set_arenalevel(3);
            m.set_arenastage(i % 4);
            m.set_canfreehangout(i % 2 == 0);
            AddFrame(s, msg::MsgCode::Msg_Player_PlayerBasicNtf, m.SerializeAsString());
        }
        return s;
    }();
    return stream;
}

// One frame of about 1.5 MiB including its length word: a reward list of equipment records
// (the shape of the largest notices, bag and hero lists).
const Stream& LargeFrame() {
    static const Stream stream = [] {
        Stream s;
        msg::player::ReceiveLevelRewardAck m;
        m.set_havereceivelevel(12);
        int i = 0;
        while (m.ByteSizeLong() < 1572864 - 200) {
            auto* item = m.add_items();
            item->set_uid(900000000000LL + i);
            item->set_cfgid(20000 + i % 500);
            item->set_count(1 + i % 3);
            auto* equip = item->mutable_equipinfo();
            equip->set_position(21 + i % 6);
            equip->set_quality(i % 5);
            equip->set_level(i % 40);
            equip->set_power(10000 + i);
            (*equip->mutable_props())[2003] = 0.05f * static_cast<float>(i % 7);
            (*equip->mutable_props())[2004] = 12.5f;
            ++i;
        }
        AddFrame(s, msg::MsgCode::Msg_Player_ReceiveLevelRewardAck, m.SerializeAsString());
        return s;
    }();
    return stream;
}

// One frame of 1.5 MiB that is a single text: parsing it is a copy, so delivery (another copy)
// weighs as much as the parse.
const Stream& LargeTextFrame() {
    static const Stream stream = [] {
        Stream s;
        msg::player::GmReq m;
        m.set_params(std::string(1572864 - 16, 'x'));
        AddFrame(s, msg::MsgCode::Msg_Player_GmReq, m.SerializeAsString());
        return s;
    }();
    return stream;
}

// Delivers the stream in receives of `chunk` bytes; the consumer side takes every message.
void CutAndParse(benchmark::State& state, const Stream& stream, std::size_t chunk) {
    app::FrameCutter cutter(msg::MsgFactory::Instance());
    app::ReceiveQueue ring(2000);
    std::size_t messages = 0;
    app::ConcurrentNode<std::shared_ptr<google::protobuf::Message>> node;
    auto drain = [&] {
        while (ring.TryPopNode(node)) {
            benchmark::DoNotOptimize(node.value.get());
            node.value.reset();
            ++messages;
        }
    };
    for (auto _ : state) {
        for (std::size_t at = 0; at < stream.bytes.size();) {
            auto target = cutter.ReceiveTarget();
            const std::size_t n = std::min({chunk, target.size(), stream.bytes.size() - at});
            std::memcpy(target.data(), stream.bytes.data() + at, n);
            at += n;
            auto result = cutter.Received(static_cast<std::int32_t>(n), ring);
            while (result == app::FrameCutter::Result::QueueFull) {
                drain();
                result = cutter.Cut(ring);
            }
            if (result == app::FrameCutter::Result::ProtocolError) state.SkipWithError("protocol error");
        }
        drain();
    }
    if (messages != stream.payloads.size() * static_cast<std::size_t>(state.iterations())) {
        state.SkipWithError("messages lost");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.bytes.size()));
}

// The anchor does the subject's receive copy too: the stream is copied in receives of `chunk`
// bytes into a buffer of its own, and each payload is parsed from there.
void RawParse(benchmark::State& state, const Stream& stream, std::size_t chunk) {
    const auto* prototype = msg::MsgFactory::Instance().Prototype(stream.code);
    std::vector<char> received(stream.bytes.size());
    for (auto _ : state) {
        for (std::size_t at = 0; at < stream.bytes.size();) {
            const std::size_t n = std::min(chunk, stream.bytes.size() - at);
            std::memcpy(received.data() + at, stream.bytes.data() + at, n);
            at += n;
            benchmark::ClobberMemory();
        }
        for (const auto& [offset, size] : stream.payloads) {
            std::unique_ptr<google::protobuf::Message> m(prototype->New());
            if (!m->ParseFromArray(received.data() + offset, static_cast<int>(size))) state.SkipWithError("parse");
            benchmark::DoNotOptimize(m.get());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.bytes.size()));
}

void BM_Cut10000SmallFramesIn512KiBReceives(benchmark::State& state) { CutAndParse(state, SmallFrames(), 512 * 1024); }
void BM_Anchor_ParseFromArray10000SmallPayloads(benchmark::State& state) { RawParse(state, SmallFrames(), 512 * 1024); }
void BM_CutOneLargeFrameIn1KiBReceives(benchmark::State& state) { CutAndParse(state, LargeFrame(), 1024); }
void BM_Anchor_ParseFromArrayOneLargePayload(benchmark::State& state) { RawParse(state, LargeFrame(), 1024); }
void BM_CutOneLargeTextFrameIn1KiBReceives(benchmark::State& state) { CutAndParse(state, LargeTextFrame(), 1024); }
void BM_Anchor_ParseFromArrayOneLargeText(benchmark::State& state) { RawParse(state, LargeTextFrame(), 1024); }

BENCHMARK(BM_Cut10000SmallFramesIn512KiBReceives)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Anchor_ParseFromArray10000SmallPayloads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CutOneLargeFrameIn1KiBReceives)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Anchor_ParseFromArrayOneLargePayload)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CutOneLargeTextFrameIn1KiBReceives)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Anchor_ParseFromArrayOneLargeText)->Unit(benchmark::kMicrosecond);

// Ring: a producer thread hands 1,000,000 (message, code) pairs to the consumer through a
// ring of the receive ring's size.
constexpr int kTransfers = 1000000;
constexpr int kSlots = 2000;

struct Node {
    void* value = nullptr;
    std::int32_t msgCode = 0;
};

// Both transfer benchmarks run their two threads on the same two CPUs of the process's set, so
// that the placement of the threads does not differ between them.
std::vector<int> AllowedCpus() {
    static const std::vector<int> cpus = [] {
        std::vector<int> out;
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
            for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
                if (CPU_ISSET(cpu, &allowed)) out.push_back(cpu);
            }
        }
        return out;
    }();
    return cpus;
}

// Slot 0 is the last CPU of the set, slot 1 the one before it (the first CPUs take interrupts).
void PinTo(std::size_t slot) {
    const auto cpus = AllowedCpus();
    if (slot >= cpus.size()) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpus[cpus.size() - 1 - slot], &one);
    pthread_setaffinity_np(pthread_self(), sizeof one, &one);
}

// Runs `consume` on this thread and `produce` on another, each pinned; restores this thread.
template <class Produce, class Consume>
void Transfer(Produce produce, Consume consume) {
    cpu_set_t saved;
    const bool restore = pthread_getaffinity_np(pthread_self(), sizeof saved, &saved) == 0;
    AllowedCpus();  // read before this thread is narrowed
    PinTo(0);
    std::thread producer([&] {
        PinTo(1);
        produce();
    });
    consume();
    producer.join();
    if (restore) pthread_setaffinity_np(pthread_self(), sizeof saved, &saved);
}

// Each side works on locals only: a sum kept in memory, or a ring reached through the shared
// closure on every call, would share a line with the other thread and measure that instead.
void BM_RingTwoThreads(benchmark::State& state) {
    static int dummy;
    for (auto _ : state) {
        app::ConcurrentQueue<void*> ring(kSlots);
        long long sum = 0;
        Transfer(
            [&ring] {
                auto* q = &ring;
                for (int i = 0; i < kTransfers; ++i) {
                    while (!q->PushNode(i, static_cast<void*>(&dummy))) {
                    }
                }
            },
            [&ring, &sum] {
                auto* q = &ring;
                long long local = 0;
                app::ConcurrentNode<void*> node;
                for (int i = 0; i < kTransfers;) {
                    if (q->TryPopNode(node)) {
                        local += node.msgCode;
                        ++i;
                    }
                }
                sum = local;
            });
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kTransfers);
}

void BM_Anchor_SpscQueueTwoThreads(benchmark::State& state) {
    static int dummy;
    for (auto _ : state) {
        boost::lockfree::spsc_queue<Node, boost::lockfree::capacity<kSlots>> ring;
        long long sum = 0;
        Transfer(
            [&ring] {
                auto* q = &ring;
                for (int i = 0; i < kTransfers; ++i) {
                    while (!q->push(Node{&dummy, i})) {
                    }
                }
            },
            [&ring, &sum] {
                auto* q = &ring;
                long long local = 0;
                Node node;
                for (int i = 0; i < kTransfers;) {
                    if (q->pop(node)) {
                        local += node.msgCode;
                        ++i;
                    }
                }
                sum = local;
            });
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kTransfers);
}

// One thread: push then pop, the ring never more than one deep. Shows the bare call cost of
// the wrapper: the pair copied in whole, moved out, a refused value handed back.
void BM_RingPushPop(benchmark::State& state) {
    static int dummy;
    app::ConcurrentQueue<void*> ring(kSlots);
    app::ConcurrentNode<void*> node;
    std::int32_t code = 0;
    for (auto _ : state) {
        ring.PushNode(++code, static_cast<void*>(&dummy));
        ring.TryPopNode(node);
        benchmark::DoNotOptimize(node.msgCode);
    }
}

void BM_Anchor_SpscQueuePushPop(benchmark::State& state) {
    static int dummy;
    boost::lockfree::spsc_queue<Node, boost::lockfree::capacity<kSlots>> ring;
    Node node;
    std::int32_t code = 0;
    for (auto _ : state) {
        ring.push(Node{&dummy, ++code});
        ring.pop(node);
        benchmark::DoNotOptimize(node.msgCode);
    }
}

BENCHMARK(BM_RingTwoThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Anchor_SpscQueueTwoThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RingPushPop);
BENCHMARK(BM_Anchor_SpscQueuePushPop);

// Speeds relative to the anchor: anchor time / our time (above 1 is faster than the anchor).
using bench_support::RatioForm;
bench_support::RatioEntry r1{"BM_Cut10000SmallFramesIn512KiBReceives", "BM_Anchor_ParseFromArray10000SmallPayloads",
                             "aim: at least 0.8x", RatioForm::Speed};
bench_support::RatioEntry r2{"BM_CutOneLargeFrameIn1KiBReceives", "BM_Anchor_ParseFromArrayOneLargePayload",
                             "aim: at least 0.8x", RatioForm::Speed};
bench_support::RatioEntry r3{"BM_CutOneLargeTextFrameIn1KiBReceives", "BM_Anchor_ParseFromArrayOneLargeText",
                             "aim: at least 0.8x; a parse that is one copy", RatioForm::Speed};
bench_support::RatioEntry r4{"BM_RingTwoThreads/real_time", "BM_Anchor_SpscQueueTwoThreads/real_time",
                             "aim: at least 1x", RatioForm::Speed};
bench_support::RatioEntry r5{"BM_RingPushPop", "BM_Anchor_SpscQueuePushPop",
                             "one thread, nothing shared: call cost only", RatioForm::Speed};

}  // namespace

int main(int argc, char** argv) {
    // Repeated by default; the ratios compare best repetitions, which a busy machine disturbs least.
    return bench_support::RunBenchmarksWithRatios(argc, argv,
                                                  {.statistic = bench_support::Statistic::Best, .repetitions = 12});
}
