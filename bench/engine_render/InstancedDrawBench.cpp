// Recording the crowd's instanced draws of one frame (2 sub-meshes x 256 instances with two
// per-instance vector arrays, copied into the property block and the record), beside its anchor:
// plain copies of the same arrays into reused vectors. Prints the ratio.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/Ratio.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderLog.h"
#include "platform/engine/ui/Material.h"

using namespace engine;

namespace {

struct Crowd {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>("soldier");
    std::shared_ptr<Material> mats[2] = {std::make_shared<Material>(nullptr), std::make_shared<Material>(nullptr)};
    std::vector<Matrix4x4> matrices = std::vector<Matrix4x4>(256, Matrix4x4::identity());
    std::vector<Vector4> anim = std::vector<Vector4>(256, Vector4(1, 2, 3, 4));
    std::vector<Vector4> mask = std::vector<Vector4>(256, Vector4(5, 6, 7, 8));
    MaterialPropertyBlock block;
    Crowd() { mesh->SetSubMeshCount(2); }
};

void BM_RecordCrowdDraws(benchmark::State& state) {
    Crowd c;
    for (auto _ : state) {
        c.block.SetVectorArray("_AnimPlay", c.anim);
        c.block.SetVectorArray("_BattleMask", c.mask);
        for (int sub = 0; sub < 2; ++sub) {
            Graphics::DrawMeshInstanced(c.mesh, sub, c.mats[sub], c.matrices, 256, &c.block, ShadowCastingMode::Off, false);
        }
        RenderLog::Instance().EndFrame();
    }
}

void BM_CopyCrowdArrays(benchmark::State& state) {
    Crowd c;
    std::vector<Vector4> a, m;
    std::vector<Matrix4x4> records[2];
    std::vector<Vector4> recordAnim[2], recordMask[2];
    for (auto _ : state) {
        a.assign(c.anim.begin(), c.anim.end());
        m.assign(c.mask.begin(), c.mask.end());
        for (int sub = 0; sub < 2; ++sub) {
            records[sub].assign(c.matrices.begin(), c.matrices.end());
            recordAnim[sub] = a;
            recordMask[sub] = m;
        }
        benchmark::DoNotOptimize(records[1].data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_RecordCrowdDraws);
BENCHMARK(BM_CopyCrowdArrays);

bench_support::RatioEntry r{"BM_RecordCrowdDraws", "BM_CopyCrowdArrays", "one crowd frame: the copies plus the draw checks and the property block; aim: within 1.5"};

}  // namespace
