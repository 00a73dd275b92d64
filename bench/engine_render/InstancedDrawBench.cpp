// Recording the crowd's instanced draws of one frame (2 sub-meshes x 64, 256 or 1,023 instances
// with two per-instance vector arrays, copied into the property block and the record), beside its
// anchor: plain copies of the same arrays into reused vectors. Prints the ratio at each count.
// Every array of both (the crowd's and the anchor's) starts on a page of its own: where a copy's
// destination lies just ahead of its source within a page, a plain copy runs several times slower,
// and arrays placed wherever the allocator puts them made the anchor's time differ from one
// repetition to the next.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "bench/support/Ratio.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderLog.h"
#include "platform/engine/ui/Material.h"

using namespace engine;

namespace {

// Hands out page-aligned storage.
template <class T>
struct PageAligned {
    using value_type = T;
    static constexpr std::align_val_t kPage{4096};
    PageAligned() = default;
    template <class U>
    PageAligned(const PageAligned<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kPage)); }
    void deallocate(T* p, std::size_t) { ::operator delete(p, kPage); }
    template <class U>
    bool operator==(const PageAligned<U>&) const { return true; }
};
template <class T>
using Array = std::vector<T, PageAligned<T>>;

struct Crowd {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>("soldier");
    std::shared_ptr<Material> mats[2] = {std::make_shared<Material>(nullptr), std::make_shared<Material>(nullptr)};
    Array<Matrix4x4> matrices;
    Array<Vector4> anim;
    Array<Vector4> mask;
    MaterialPropertyBlock block;
    explicit Crowd(std::size_t n)
        : matrices(n, Matrix4x4::identity()), anim(n, Vector4(1, 2, 3, 4)), mask(n, Vector4(5, 6, 7, 8)) {
        mesh->SetSubMeshCount(2);
    }
};

void BM_RecordCrowdDraws(benchmark::State& state) {
    Crowd c(static_cast<std::size_t>(state.range(0)));
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        c.block.SetVectorArray("_AnimPlay", c.anim);
        c.block.SetVectorArray("_BattleMask", c.mask);
        for (int sub = 0; sub < 2; ++sub) {
            Graphics::DrawMeshInstanced(c.mesh, sub, c.mats[sub], c.matrices, n, &c.block, ShadowCastingMode::Off, false);
        }
        RenderLog::Instance().EndFrame();
    }
}

void BM_CopyCrowdArrays(benchmark::State& state) {
    Crowd c(static_cast<std::size_t>(state.range(0)));
    Array<Vector4> a, m;
    Array<Matrix4x4> records[2];
    Array<Vector4> recordAnim[2], recordMask[2];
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

BENCHMARK(BM_RecordCrowdDraws)->Arg(64)->Arg(256)->Arg(1023);
BENCHMARK(BM_CopyCrowdArrays)->Arg(64)->Arg(256)->Arg(1023);

bench_support::RatioEntry r64{"BM_RecordCrowdDraws/64", "BM_CopyCrowdArrays/64",
                              "one crowd frame of 64 instances: the copies plus the draw checks and the property block; aim: within 1.5"};
bench_support::RatioEntry r256{"BM_RecordCrowdDraws/256", "BM_CopyCrowdArrays/256", "the same at 256 instances; aim: within 1.5"};
bench_support::RatioEntry r1023{"BM_RecordCrowdDraws/1023", "BM_CopyCrowdArrays/1023", "the same at 1,023 instances; aim: within 1.5"};

}  // namespace
