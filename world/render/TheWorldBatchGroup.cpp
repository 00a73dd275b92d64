#include "world/render/TheWorldBatchGroup.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "platform/engine/Bounds.h"
#include "platform/engine/Debug.h"
#include "platform/engine/jobs/JobSystem.h"
#include "platform/engine/math/Matrix4x4.h"

namespace world {

namespace {

bool WithinVision(const BatchInstanceDef& d, const engine::Vector3& c, float visionLength, float radius) {
    const float dx = c.x - d.position.x, dy = c.y - d.position.y, dz = c.z - d.position.z;
    return visionLength > std::sqrt(dx * dx + dy * dy + dz * dz) - radius;
}

constexpr std::size_t kFogWords = 256 * 256 / 32;

}  // namespace

namespace {

inline bool Visible(const WorldCullJob& job, const BatchInstanceDef& d) {
    return d.valid && WithinVision(d, job.centerPos, job.visionLength, job.radius);
}

inline bool Visible(const WorldCullJobWithFog& job, const BatchInstanceDef& d) {
    if (!d.valid || !WithinVision(d, job.centerPos, job.visionLength, job.radius)) return false;
    // Instances off the map (or not finite) lie in no explored cell.
    if (!(d.position.x >= 0.0f && d.position.x < 2048.0f && d.position.z >= 0.0f && d.position.z < 2048.0f)) {
        return false;
    }
    const int b = static_cast<int>(d.position.x) / 8 + (static_cast<int>(d.position.z) / 8) * 256;
    return ((job.jobFogMask[b / 32] >> (b % 32)) & 1u) != 0;
}

}  // namespace

void WorldCullJob::Execute(std::int32_t index) const {
    BatchInstanceDef& d = CullDatas[index];
    d.visible = Visible(*this, d);
}

void WorldCullJobWithFog::Execute(std::int32_t index) const {
    BatchInstanceDef& d = CullDatas[index];
    d.visible = Visible(*this, d);
}

std::unique_ptr<TheWorldBatchGroup> TheWorldBatchGroup::Create(
    const std::shared_ptr<engine::Mesh>& mesh, const std::shared_ptr<engine::Material>& mat, bool castShadows,
    bool receiveShadows, std::int32_t interval, std::int32_t instanceCacheLimit, std::int32_t instanceCountPerArea,
    const std::shared_ptr<engine::GameObject>& associatedSceneObject) {
    const std::int32_t limit = std::min(instanceCacheLimit, kMaxInstances);
    const std::int64_t slots = static_cast<std::int64_t>(interval) * interval * instanceCountPerArea;
    if (interval <= 0 || instanceCountPerArea <= 0 || limit <= 0 || slots > limit) {
        engine::Debug::LogWarning("batch group: " + std::to_string(interval) + " x " + std::to_string(interval) +
                                  " areas of " + std::to_string(instanceCountPerArea) + " do not fit " +
                                  std::to_string(limit) + " instances; not made");
        return nullptr;
    }
    std::unique_ptr<TheWorldBatchGroup> g(new TheWorldBatchGroup());
    g->Diameter = 1.0f;
    g->Interval = interval;
    g->InstanceCacheLimit = limit;
    g->InstanceCountPerArea = instanceCountPerArea;
    TheWorldBatchGroup* self = g.get();
    // The renderer is disposed in OnDestroy, which drops this callback with it.
    g->renderer_ = engine::BatchRendererGroup::Create(
        [self](engine::BatchRendererGroup& r, engine::BatchCullingContext& c) { return self->OnPerformCulling(r, c); });
    g->batchInstanceDefArray.assign(static_cast<std::size_t>(limit), BatchInstanceDef{});
    g->cullScratch_.assign(static_cast<std::size_t>(limit), 0);
    g->cullCounts_.assign(static_cast<std::size_t>((limit + kCullBatch - 1) / kCullBatch), 0);
    g->lastVisible_.reserve(static_cast<std::size_t>(limit));
    g->batchIndex = g->renderer_->AddBatch(
        mesh, 0, mat, 0, castShadows ? engine::ShadowCastingMode::On : engine::ShadowCastingMode::Off, receiveShadows,
        false, engine::Bounds(engine::Vector3(1024, 0, 1024), engine::Vector3(2048, 32, 2048)), limit, nullptr,
        associatedSceneObject);
    if (g->batchIndex < 0) return nullptr;  // the renderer said why
    g->enable = true;
    for (auto& m : g->renderer_->GetBatchMatrices(g->batchIndex)) m = engine::Matrix4x4::zero();
    g->areaIds.assign(static_cast<std::size_t>(interval) * static_cast<std::size_t>(interval), -1);
    return g;
}

TheWorldBatchGroup::~TheWorldBatchGroup() { OnDestroy(); }

void TheWorldBatchGroup::SetFogMask(std::vector<std::uint32_t> _fogMask) {
    if (_fogMask.size() != kFogWords) {
        engine::Debug::LogWarning("batch group: a fog mask of " + std::to_string(_fogMask.size()) + " words refused");
        return;
    }
    fogMask = std::move(_fogMask);
    fogMaskIsUsed = true;
}

std::int32_t TheWorldBatchGroup::AreaSlot(std::int32_t areaId) const {
    const auto id = static_cast<std::uint32_t>(areaId);
    const auto n = static_cast<std::uint32_t>(Interval);
    return static_cast<std::int32_t>((id >> 16) % n + n * ((id & 0xFFFFu) % n));
}

bool TheWorldBatchGroup::NeedUpdateArea(std::int32_t areaId) const {
    if (destroyed_) return false;
    return areaIds[static_cast<std::size_t>(AreaSlot(areaId))] != areaId;
}

void TheWorldBatchGroup::UpdateBatchInstanceDefs(std::int32_t areaId, std::span<const engine::Vector3> pos,
                                                 std::span<const engine::Quaternion> rot,
                                                 std::span<const engine::Vector3> scale, std::int32_t count) {
    if (destroyed_) return;
    // The records must not change under a cull still running.
    cullingDependency.Complete();
    ++records_;
    const std::int32_t a = AreaSlot(areaId);
    areaIds[static_cast<std::size_t>(a)] = areaId;
    const auto staged = static_cast<std::int64_t>(std::min({pos.size(), rot.size(), scale.size()}));
    const std::int64_t used = std::clamp<std::int64_t>(count, 0, staged);
    auto matrices = renderer_->GetBatchMatrices(batchIndex);
    for (std::int32_t s = 0; s < InstanceCountPerArea; ++s) {
        const auto i = static_cast<std::size_t>(a) * static_cast<std::size_t>(InstanceCountPerArea) +
                       static_cast<std::size_t>(s);
        BatchInstanceDef& d = batchInstanceDefArray[i];
        if (s < used) {
            const auto k = static_cast<std::size_t>(s);
            if (i < matrices.size()) matrices[i] = engine::Matrix4x4::TRS(pos[k], rot[k], scale[k]);
            d = BatchInstanceDef{pos[k], true, false};
        } else {
            if (i < matrices.size()) matrices[i] = engine::Matrix4x4::zero();
            d = BatchInstanceDef{};
        }
    }
}

float TheWorldBatchGroup::VisionLength() const { return std::max(zoomValue * 64.0f, 32.0f); }

namespace {

// One batch of the cull: the test of each instance, and the visible ones' indices into the
// batch's own run of the scratch list (batch k starts at k × kCullBatch), so that the callback
// only joins the runs in order. Batches write nothing but their own instances and runs.
// Stores one record's answer and appends its index when visible.
inline void Keep(BatchInstanceDef& d, bool visible, std::int32_t i, std::int32_t* out, std::int32_t& n) {
    // Stored only when it changes: a record that keeps its answer stays clean in the cache, so a
    // view does not write back every record it reads.
    if (d.visible != visible) d.visible = visible;
    // Always written (n never passes i - begin): no branch on the answer.
    out[n] = i;
    n += visible ? 1 : 0;
}

// The records from `i` on, one at a time; returns where it stopped (`end`).
template <class Job>
std::int32_t CullEach(const Job& job, std::int32_t i, std::int32_t end, std::int32_t* out, std::int32_t& n) {
    for (; i < end; ++i) {
        BatchInstanceDef& d = job.CullDatas[i];
        Keep(d, Visible(job, d), i, out, n);
    }
    return i;
}

// Four records at a time with the plain test's exact arithmetic (the same operations in the same
// order, each rounded as the scalar one is, no fused multiply-add); returns the first record it
// left for the one-at-a-time loop.
std::int32_t CullFours(const WorldCullJob& job, std::int32_t i, std::int32_t end, std::int32_t* out, std::int32_t& n) {
#if defined(__SSE2__)
    static_assert(sizeof(BatchInstanceDef) == 16 && offsetof(BatchInstanceDef, valid) == 12 &&
                      offsetof(BatchInstanceDef, visible) == 13,
                  "four records load as four 16-byte rows: x, y, z, then the flags");
    const __m128 cx = _mm_set1_ps(job.centerPos.x), cy = _mm_set1_ps(job.centerPos.y);
    const __m128 cz = _mm_set1_ps(job.centerPos.z);
    const __m128 vision = _mm_set1_ps(job.visionLength), radius = _mm_set1_ps(job.radius);
    const __m128i validByte = _mm_set1_epi32(0xFF);
    for (; i + 4 <= end; i += 4) {
        BatchInstanceDef* d = job.CullDatas + i;
        __m128 x = _mm_loadu_ps(reinterpret_cast<const float*>(d));
        __m128 y = _mm_loadu_ps(reinterpret_cast<const float*>(d + 1));
        __m128 z = _mm_loadu_ps(reinterpret_cast<const float*>(d + 2));
        __m128 flags = _mm_loadu_ps(reinterpret_cast<const float*>(d + 3));
        _MM_TRANSPOSE4_PS(x, y, z, flags);
        const __m128 dx = _mm_sub_ps(cx, x), dy = _mm_sub_ps(cy, y), dz = _mm_sub_ps(cz, z);
        const __m128 squared = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
        const __m128 within = _mm_cmpgt_ps(vision, _mm_sub_ps(_mm_sqrt_ps(squared), radius));
        const __m128i raw = _mm_castps_si128(flags);
        const __m128i notValid = _mm_cmpeq_epi32(_mm_and_si128(raw, validByte), _mm_setzero_si128());
        const __m128i notShown =
            _mm_cmpeq_epi32(_mm_and_si128(_mm_srli_epi32(raw, 8), validByte), _mm_setzero_si128());
        const int bits = _mm_movemask_ps(_mm_andnot_ps(_mm_castsi128_ps(notValid), within));
        // Most records are out of sight and were before: nothing to store or append.
        if ((bits | (~_mm_movemask_ps(_mm_castsi128_ps(notShown)) & 0xF)) == 0) continue;
        for (int k = 0; k < 4; ++k) Keep(d[k], ((bits >> k) & 1) != 0, i + k, out, n);
    }
#else
    (void)job, (void)end, (void)out, (void)n;
#endif
    return i;
}

// The fog test reads a mask word per record: one at a time.
std::int32_t CullFours(const WorldCullJobWithFog&, std::int32_t i, std::int32_t, std::int32_t*, std::int32_t&) {
    return i;
}

struct CullOutput {
    std::int32_t* scratch;
    std::int32_t* counts;
};

// Two pointers, so that the job's function keeps it in place instead of allocating per view. Both
// point into OnPerformCulling's frame, which completes the job before it returns.
template <class Job>
struct CullRange {
    const Job* job;
    const CullOutput* output;
    void operator()(std::int32_t begin, std::int32_t end) const {
        std::int32_t* out = output->scratch + begin;
        std::int32_t n = 0;
        CullEach(*job, CullFours(*job, begin, end, out, n), end, out, n);
        output->counts[begin / TheWorldBatchGroup::kCullBatch] = n;
    }
};

template <class Job>
engine::JobHandle ScheduleCull(const Job& job, std::int32_t length, std::int32_t* scratch, std::int32_t* counts,
                               const engine::JobHandle& dependsOn) {
    const CullOutput output{scratch, counts};
    engine::JobHandle handle = engine::JobSystem::Schedule(length, TheWorldBatchGroup::kCullBatch,
                                                           CullRange<Job>{&job, &output}, dependsOn);
    handle.Complete();
    return handle;
}

}  // namespace

bool TheWorldBatchGroup::SameAsLastCull(const CullKey& key) const {
    static_assert(sizeof(CullKey) == 6 * sizeof(float) + sizeof(std::uint64_t), "the key is compared without padding");
    // Bit for bit: a NaN never matches, so it is culled again as before.
    return lastCullKept_ && std::memcmp(&key, &lastCull_, sizeof(CullKey)) == 0;
}

engine::JobHandle TheWorldBatchGroup::OnPerformCulling(engine::BatchRendererGroup&,
                                                       engine::BatchCullingContext& cullingContext) {
    if (destroyed_) return {};
    // Its matrices are written only through a span got for that write.
    cullingContext.matricesUnchanged = true;
    const std::int32_t length = enable ? InstanceCacheLimit : 0;
    engine::BatchVisibility* vis = nullptr;
    std::size_t offset = 0, room = 0;
    if (batchIndex >= 0 && static_cast<std::size_t>(batchIndex) < cullingContext.batchVisibility.size()) {
        vis = &cullingContext.batchVisibility[static_cast<std::size_t>(batchIndex)];
        offset = static_cast<std::size_t>(std::max(vis->offset, 0));
        room = offset < cullingContext.visibleIndices.size() ? cullingContext.visibleIndices.size() - offset : 0;
    }
    // Where this batch's indices go in the view (the end when its offset lies past the array).
    std::int32_t* into = cullingContext.visibleIndices.data() + std::min(offset, cullingContext.visibleIndices.size());
    CullKey key;
    key.x = cameraPosition.x;
    key.y = cameraPosition.y;
    key.z = cameraPosition.z;
    key.vision = VisionLength();
    key.diameter = Diameter;
    key.length = length;
    key.records = records_;
    // An idle view: the records' flags already hold this answer, only the indices are handed on.
    if (vis && !fogMaskIsUsed && SameAsLastCull(key) && lastVisible_.size() <= room) {
        std::copy(lastVisible_.begin(), lastVisible_.end(), into);
        vis->visibleCount = static_cast<std::int32_t>(lastVisible_.size());
        return {};
    }
    lastCullKept_ = false;
    ++recordReads_;
    // The runs go straight into the view's index array when the whole batch fits there (it is the
    // renderer's scratch, still in this thread's cache), and are joined in place; else into ours.
    const bool inPlace = vis && room >= static_cast<std::size_t>(length);
    std::int32_t* scratch = inPlace ? into : cullScratch_.data();
    engine::JobHandle job;
    if (fogMaskIsUsed) {
        const WorldCullJobWithFog test{fogMask.data(), batchInstanceDefArray.data(), cameraPosition, VisionLength(),
                                       Diameter};
        job = ScheduleCull(test, length, scratch, cullCounts_.data(), cullingDependency);
    } else {
        const WorldCullJob test{batchInstanceDefArray.data(), cameraPosition, VisionLength(), Diameter};
        job = ScheduleCull(test, length, scratch, cullCounts_.data(), cullingDependency);
    }
    // The job waited for the previous dependency already: it alone now stands for both.
    cullingDependency = job;

    if (!vis) return job;
    std::size_t written = 0;
    bool all = true;
    if (enable) {
        const std::int32_t batches = (length + kCullBatch - 1) / kCullBatch;
        for (std::int32_t b = 0; b < batches; ++b) {
            const auto found = static_cast<std::size_t>(cullCounts_[static_cast<std::size_t>(b)]);
            const std::size_t n = std::min(found, room - written);
            if (n < found) all = false;
            const std::int32_t* run = scratch + static_cast<std::size_t>(b) * kCullBatch;
            // In place a run only moves down (written never passes b x kCullBatch).
            if (run != into + written) std::memmove(into + written, run, n * sizeof(std::int32_t));
            written += n;
        }
    }
    vis->visibleCount = static_cast<std::int32_t>(written);
    if (!fogMaskIsUsed && all) {
        lastVisible_.assign(into, into + written);
        lastCull_ = key;
        lastCullKept_ = true;
    }
    return job;
}

void TheWorldBatchGroup::OnDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    cullingDependency.Complete();
    if (renderer_) {
        renderer_->RemoveBatch(batchIndex);
        renderer_->Dispose();
        renderer_.reset();
    }
    batchInstanceDefArray.clear();
    batchInstanceDefArray.shrink_to_fit();
    cullScratch_.clear();
    cullScratch_.shrink_to_fit();
    if (fogMaskIsUsed) {
        fogMask.clear();
        fogMask.shrink_to_fit();
    }
}

void TheWorldBatchGroupManager::Clean() {
    for (auto& [id, g] : BatchRenderGroups) {
        if (g) g->OnDestroy();
    }
    BatchRenderGroups.clear();
}

}  // namespace world
