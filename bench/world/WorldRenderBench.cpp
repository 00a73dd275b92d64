// The world map's batch groups culled for one view (250 groups of 1,023 instance slots) as a frame
// renders it, serial and with 8 worker threads, beside a plain loop doing the same test over one
// flat array and that loop split over 8 threads of its own; and the
// fog of war's reset followed by painting 20,000 region cells, beside a plain loop writing the
// same pixels. Prints the ratios.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "bench/support/Ratio.h"
#include "bench/support/RunBenchmarks.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/engine/jobs/JobSystem.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderLog.h"
#include "platform/engine/ui/Shader.h"
#include "world/render/FogOfWar.h"
#include "world/render/TheWorldBatchGroup.h"

using namespace engine;
using world::BatchInstanceDef;
using world::TheWorldBatchGroup;

namespace {

constexpr int kGroups = 250;
constexpr int kInterval = 3;
constexpr int kPerArea = 113;
constexpr int kSlots = 1023;

struct Groups {
    std::shared_ptr<GameObject> camera;
    std::vector<std::unique_ptr<TheWorldBatchGroup>> groups;
    std::vector<BatchInstanceDef> flat;  // the anchor's copy of every record
    Groups() {
        camera = GameObject::Create("Camera");
        camera->transform()->SetPosition({1024, 50, 1024});
        camera->AddComponent<Camera>();
        auto mesh = std::make_shared<Mesh>("quad");
        const Vector3 v[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
        mesh->SetVertices(v);
        const std::int32_t t[] = {0, 2, 1};
        mesh->SetTriangles(t);
        auto mat = std::make_shared<Material>(Shader::Find("Unlit"));
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> coord(0.0f, 2048.0f);
        std::vector<Vector3> pos(kPerArea), scale(kPerArea, Vector3(1, 1, 1));
        std::vector<Quaternion> rot(kPerArea, Quaternion::identity());
        for (int g = 0; g < kGroups; ++g) {
            auto group = TheWorldBatchGroup::Create(mesh, mat, false, true, kInterval, kSlots, kPerArea, nullptr);
            group->UpdatePosition({1024, 10, 1024}, 2.0f);
            group->Diameter = 6;
            for (int a = 0; a < kInterval * kInterval; ++a) {
                for (auto& p : pos) p = Vector3(coord(rng), 10.0f, coord(rng));
                group->UpdateBatchInstanceDefs((a % kInterval) * 65536 + a / kInterval, pos, rot, scale, kPerArea);
            }
            flat.insert(flat.end(), group->batchInstanceDefArray.begin(), group->batchInstanceDefArray.end());
            groups.push_back(std::move(group));
        }
    }
};

Groups& TheGroups() {
    static Groups g;
    return g;
}

// One view as a frame renders it: every group's culling callback in one pass on the job runner,
// joined, then each group's draws recorded. The camera moves a quarter unit between views, so that
// every group culls its records (a group seen again from where it was reuses its last answer).
void RunView(benchmark::State& state) {
    Groups& s = TheGroups();
    auto& log = RenderLog::Instance();
    log.EndFrame();
    bool shifted = false;
    for (auto _ : state) {
        shifted = !shifted;
        for (auto& group : s.groups) group->UpdatePosition({shifted ? 1024.25f : 1024.0f, 10, 1024}, 2.0f);
        log.EndFrame();
        benchmark::DoNotOptimize(log.lastFrame().draws.size());
    }
    state.counters["draws"] = static_cast<double>(log.lastFrame().draws.size());
    benchmark::DoNotOptimize(s.groups.size());
    state.SetItemsProcessed(state.iterations() * kGroups * kSlots);
}

void BM_WorldCullSerial(benchmark::State& state) {
    JobSystem::UseSerial();
    RunView(state);
}

void BM_WorldCullParallel8(benchmark::State& state) {
    JobSystem::UseParallel(8);
    RunView(state);
    JobSystem::UseSerial();
}

// The same view with 1, 2, 4 and 8 workers: how the pass scales on this machine.
void BM_WorldCullThreads(benchmark::State& state) {
    JobSystem::UseParallel(static_cast<int>(state.range(0)));
    RunView(state);
    JobSystem::UseSerial();
}

// The plain test over one group's records (as the anchor holds them): visible indices into
// `visible`; returns their count.
std::int32_t PlainCullGroup(Groups& s, int g, std::int32_t* visible) {
    const Vector3 centre{1024, 10, 1024};
    const float vision = 128.0f, radius = 6.0f;
    BatchInstanceDef* first = s.flat.data() + static_cast<std::ptrdiff_t>(g) * kSlots;
    std::int32_t n = 0;
    for (std::int32_t k = 0; k < kSlots; ++k) {
        BatchInstanceDef& r = first[k];
        r.visible = r.valid && vision > Vector3::Distance(centre, r.position) - radius;
        if (r.visible) visible[n++] = k;
    }
    return n;
}

void BM_WorldCullPlainLoop(benchmark::State& state) {
    Groups& s = TheGroups();
    std::vector<std::int32_t> visible(kSlots);
    for (auto _ : state) {
        for (int g = 0; g < kGroups; ++g) benchmark::DoNotOptimize(PlainCullGroup(s, g, visible.data()));
    }
    state.SetItemsProcessed(state.iterations() * kGroups * kSlots);
}

// The plain loop split over 1, 2, 4 and 8 threads of its own (started per view): what this
// machine gives any parallel cull at the moment, beside which to read the pass's figures.
void BM_WorldCullPlainThreads(benchmark::State& state) {
    Groups& s = TheGroups();
    const int n = static_cast<int>(state.range(0));
    std::vector<std::vector<std::int32_t>> visible(static_cast<std::size_t>(n), std::vector<std::int32_t>(kSlots));
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int t = 0; t < n; ++t) threads.emplace_back([&, t] {
            for (int g = t; g < kGroups; g += n) {
                benchmark::DoNotOptimize(PlainCullGroup(s, g, visible[static_cast<std::size_t>(t)].data()));
            }
        });
        for (auto& t : threads) t.join();
    }
}

// The plain loop split over 8 threads of its own that are started once and woken per view (each
// thread a contiguous run of groups, its own output list, its count on its own cache line): the
// best any 8-thread split of this work gets from the machine, without thread start-up in the time.
class PlainPool {
public:
    explicit PlainPool(int threads) : count_(threads), done_(static_cast<std::size_t>(threads)) {
        for (int t = 0; t < threads; ++t) threads_.emplace_back([this, t] { Run(t); });
    }
    ~PlainPool() {
        stop_.store(true, std::memory_order_release);
        generation_.fetch_add(1, std::memory_order_release);
        generation_.notify_all();
        for (auto& t : threads_) t.join();
    }
    // One view: every thread culls its run; returns once all have.
    void View() {
        const std::uint64_t g = generation_.fetch_add(1, std::memory_order_acq_rel) + 1;
        generation_.notify_all();
        for (auto& d : done_) {
            while (d.generation.load(std::memory_order_acquire) != g) {
            }
        }
    }

private:
    struct alignas(64) Done {
        std::atomic<std::uint64_t> generation{0};
        std::int32_t visible = 0;
    };
    void Run(int t) {
        Groups& s = TheGroups();
        std::vector<std::int32_t> visible(kSlots);
        std::uint64_t seen = 0;
        const int from = kGroups * t / count_, to = kGroups * (t + 1) / count_;
        for (;;) {
            generation_.wait(seen, std::memory_order_acquire);
            seen = generation_.load(std::memory_order_acquire);
            if (stop_.load(std::memory_order_acquire)) return;
            std::int32_t c = 0;
            for (int g = from; g < to; ++g) c += PlainCullGroup(s, g, visible.data());
            done_[static_cast<std::size_t>(t)].visible = c;
            done_[static_cast<std::size_t>(t)].generation.store(seen, std::memory_order_release);
        }
    }
    int count_;
    std::atomic<std::uint64_t> generation_{0};
    std::atomic<bool> stop_{false};
    std::vector<Done> done_;
    std::vector<std::thread> threads_;
};

void BM_WorldCullPlainPool(benchmark::State& state) {
    TheGroups();
    PlainPool pool(static_cast<int>(state.range(0)));
    for (auto _ : state) pool.View();
    state.SetItemsProcessed(state.iterations() * kGroups * kSlots);
}

// --- fog ---

constexpr int kRegionCells = 20000;

std::vector<std::int32_t> RegionCells() {
    std::vector<std::int32_t> cells(kRegionCells);
    for (int i = 0; i < kRegionCells; ++i) cells[static_cast<std::size_t>(i)] = (i * 7919) % 65536;
    return cells;
}

void BM_FogResetAndPaint(benchmark::State& state) {
    auto root = GameObject::Create("Environment");
    auto fog = root->AddComponent<world::FogOfWar>();
    FrameLoop::Instance().Step();
    for (int i = 0; i < 200; ++i) fog->ModifyTexture(Vector3(10.0f * i, 10, 7.0f * i), 255);
    const auto cells = RegionCells();
    for (auto _ : state) {
        fog->ResetFogTexture();
        fog->ModifyTexture(cells, 255);
        benchmark::DoNotOptimize(fog->fogMaskTex->GetRawTextureData().data());
    }
    EngineObject::Destroy(root);
}

void BM_FogPlainLoop(benchmark::State& state) {
    std::vector<std::uint32_t> mask(2048, 0x01010101u);
    std::vector<std::uint8_t> pixels(65536);
    const auto cells = RegionCells();
    for (auto _ : state) {
        for (int i = 0; i < 65536; ++i) pixels[static_cast<std::size_t>(i)] = ((mask[static_cast<std::size_t>(i / 32)] >> (i % 32)) & 1u) ? 255 : 0;
        for (const auto c : cells) pixels[static_cast<std::size_t>(c)] = 255;
        benchmark::DoNotOptimize(pixels.data());
    }
}

BENCHMARK(BM_WorldCullPlainLoop)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_WorldCullSerial)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_WorldCullParallel8)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_WorldCullPlainThreads)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_WorldCullPlainPool)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_WorldCullThreads)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FogPlainLoop)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FogResetAndPaint)->Unit(benchmark::kMicrosecond)->UseRealTime();

bench_support::RatioEntry r1{"BM_WorldCullSerial/real_time", "BM_WorldCullPlainLoop/real_time",
                             "250 groups x 1023 slots, serial; aim: within 1.5"};
bench_support::RatioEntry r2{"BM_WorldCullParallel8/real_time", "BM_WorldCullSerial/real_time",
                             "8 worker threads; aim: at least 4", bench_support::RatioForm::Speed};
bench_support::RatioEntry r2b{"BM_WorldCullPlainThreads/8/real_time", "BM_WorldCullPlainLoop/real_time",
                              "the plain loop on 8 threads of its own: what the machine gives",
                              bench_support::RatioForm::Speed};
bench_support::RatioEntry r2c{"BM_WorldCullPlainPool/8/real_time", "BM_WorldCullPlainLoop/real_time",
                              "the plain loop on 8 threads started once: the best split the machine gives",
                              bench_support::RatioForm::Speed};
bench_support::RatioEntry r3{"BM_FogResetAndPaint/real_time", "BM_FogPlainLoop/real_time",
                             "reset + 20,000 region cells; aim: within 2"};

}  // namespace

int main(int argc, char** argv) {
    return bench_support::RunBenchmarksWithRatios(argc, argv, {bench_support::Statistic::Best});
}
