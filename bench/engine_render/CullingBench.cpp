// The per-view culling callback of a batch renderer with 250 batches of 1,023 instances and a
// distance test, run through the job system in serial mode and with 8 worker threads, beside its
// anchor: a plain loop doing the same test over one flat array. Prints the ratios.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/support/Ratio.h"
#include "bench/support/RunBenchmarks.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/jobs/JobSystem.h"
#include "platform/engine/jobs/ParallelFor.h"
#include "platform/engine/render/BatchRendererGroup.h"

using namespace engine;

namespace {

constexpr int kBatches = 250;
constexpr int kPerBatch = 1023;
constexpr int kInstances = kBatches * kPerBatch;

// One instance slot as the world's batch groups keep it.
struct Instance {
    Vector3 position;
    bool valid;
    bool visible;
};

struct Scene {
    std::vector<Instance> instances;  // batch after batch
    Vector3 centre{1024, 10, 1024};
    float vision = 64.0f;
    float radius = 6.0f;

    Scene() : instances(kInstances) {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> coord(0.0f, 2048.0f);
        for (auto& i : instances) {
            i.position = Vector3(coord(rng), 10.0f, coord(rng));
            i.valid = (rng() & 7) != 0;
            i.visible = false;
        }
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// Per batch: the distance test over its instances, and the indices of the visible ones into its
// own part of the output. A per-index job over the batches: no shared writes.
struct CullJob {
    Instance* instances;
    std::int32_t* visibleIndices;
    BatchVisibility* visibility;
    Vector3 centre;
    float vision;
    float radius;
    void Execute(std::int32_t b) {
        Instance* first = instances + static_cast<std::ptrdiff_t>(b) * kPerBatch;
        std::int32_t* out = visibleIndices + visibility[b].offset;
        std::int32_t n = 0;
        for (std::int32_t k = 0; k < kPerBatch; ++k) {
            Instance& r = first[k];
            r.visible = r.valid && vision > Vector3::Distance(centre, r.position) - radius;
            if (r.visible) out[n++] = k;
        }
        visibility[b].visibleCount = n;
    }
};

// The callback the renderer calls for one view.
JobHandle OnPerformCulling(Scene& s, BatchCullingContext& ctx) {
    JobHandle cull = ScheduleParallelFor(CullJob{s.instances.data(), ctx.visibleIndices.data(),
                                                 ctx.batchVisibility.data(), s.centre, s.vision, s.radius},
                                         kBatches, 1);
    cull.Complete();
    return cull;
}

struct Output {
    std::vector<std::int32_t> visible = std::vector<std::int32_t>(kInstances);
    std::vector<BatchVisibility> visibility = std::vector<BatchVisibility>(kBatches);
    Output() {
        for (int b = 0; b < kBatches; ++b) visibility[static_cast<std::size_t>(b)] = {b * kPerBatch, kPerBatch, 0};
    }
};

void RunCallback(benchmark::State& state) {
    Scene& s = TheScene();
    Output out;
    BatchCullingContext ctx;
    ctx.visibleIndices = out.visible;
    ctx.batchVisibility = out.visibility;
    for (auto _ : state) {
        OnPerformCulling(s, ctx);
        benchmark::DoNotOptimize(out.visibility[0].visibleCount);
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}

void BM_CullCallbackSerial(benchmark::State& state) {
    JobSystem::UseSerial();
    RunCallback(state);
}

void BM_CullCallbackParallel8(benchmark::State& state) {
    JobSystem::UseParallel(8);
    RunCallback(state);
    JobSystem::UseSerial();
}

// The anchor: the same test and index writing over one flat array, no jobs.
void BM_CullPlainLoop(benchmark::State& state) {
    Scene& s = TheScene();
    Output out;
    for (auto _ : state) {
        for (int b = 0; b < kBatches; ++b) {
            Instance* first = s.instances.data() + static_cast<std::ptrdiff_t>(b) * kPerBatch;
            std::int32_t* dst = out.visible.data() + b * kPerBatch;
            std::int32_t n = 0;
            for (std::int32_t k = 0; k < kPerBatch; ++k) {
                Instance& r = first[k];
                r.visible = r.valid && s.vision > Vector3::Distance(s.centre, r.position) - s.radius;
                if (r.visible) dst[n++] = k;
            }
            out.visibility[static_cast<std::size_t>(b)].visibleCount = n;
        }
        benchmark::DoNotOptimize(out.visibility[0].visibleCount);
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}

BENCHMARK(BM_CullPlainLoop)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CullCallbackSerial)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CullCallbackParallel8)->Unit(benchmark::kMicrosecond)->UseRealTime();

bench_support::RatioEntry r1{"BM_CullCallbackSerial/real_time", "BM_CullPlainLoop/real_time",
                             "serial jobs over 250 x 1023 instances; aim: within 1.5"};
bench_support::RatioEntry r2{"BM_CullCallbackParallel8/real_time", "BM_CullCallbackSerial/real_time",
                             "8 worker threads; aim: at least 4", bench_support::RatioForm::Speed};

}  // namespace

int main(int argc, char** argv) {
    return bench_support::RunBenchmarksWithRatios(argc, argv, {bench_support::Statistic::Best});
}
