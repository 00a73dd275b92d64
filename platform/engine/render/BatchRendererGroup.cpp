#include "platform/engine/render/BatchRendererGroup.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Misses.h"
#include "platform/engine/Transform.h"
#include "platform/engine/jobs/JobSystem.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderLog.h"
#include "platform/engine/render/Rendering.h"
#include "platform/engine/ui/Material.h"

namespace engine {
namespace {

std::int64_t g_nextGroupId = 1;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

std::shared_ptr<BatchRendererGroup> BatchRendererGroup::Create(OnPerformCulling onPerformCulling) {
    auto group = std::make_shared<BatchRendererGroup>(Key{}, std::move(onPerformCulling));
    Rendering::AddGroup(group);
    RenderLog::Instance().EnsureHook();
    return group;
}

BatchRendererGroup::BatchRendererGroup(Key, OnPerformCulling onPerformCulling)
    : onPerformCulling_(std::move(onPerformCulling)), id_(g_nextGroupId++) {}

BatchRendererGroup::~BatchRendererGroup() {
    // Owners' destroy hooks hold only a weak reference; drop them so they do not pile up.
    for (auto& b : batches_) {
        if (auto owner = b.owner.lock(); owner && b.ownerHook != 0) owner->RemoveDestroyHook(b.ownerHook);
    }
    Rendering::RemoveGroup(this);
}

int BatchRendererGroup::AddBatch(const std::shared_ptr<Mesh>& mesh, int subMeshIndex,
                                 const std::shared_ptr<Material>& material, int layer, ShadowCastingMode castShadows,
                                 bool receiveShadows, bool invertCulling, const Bounds& bounds, int instanceCount,
                                 const MaterialPropertyBlock* customProps,
                                 const std::shared_ptr<GameObject>& associatedSceneObject) {
    (void)invertCulling;  // winding is a GPU matter; nothing headless depends on it
    const char* refusal = nullptr;
    if (disposed_ || pendingDispose_) {
        refusal = "the renderer is disposed";
    } else if (culling_ && JobSystem::InsideJob()) {
        refusal = "called from its culling callback";
    } else if (!mesh || !material) {
        refusal = "no mesh or no material";
        Misses::Record(MissKind::Draw, "BatchRendererGroup.AddBatch");
    } else if (subMeshIndex < 0 || subMeshIndex >= mesh->subMeshCount()) {
        refusal = "the mesh lacks the sub-mesh";
    } else if (instanceCount < 0 || instanceCount > kMaxInstances) {
        refusal = "instance count outside 0..1023";
    } else if (!Finite(bounds.center) || !Finite(bounds.extents)) {
        refusal = "bounds not finite";
    } else if (layer < 0 || layer > 31) {
        refusal = "layer outside 0..31";
    } else if (batches_.size() >= static_cast<std::size_t>(kMaxBatches)) {
        refusal = "too many batches";
    } else if (associatedSceneObject && !associatedSceneObject->IsAlive()) {
        refusal = "its owner is destroyed";
    }
    if (refusal) {
        Debug::LogError(std::string("BatchRendererGroup.AddBatch refused: ") + refusal);
        return -1;
    }
    const int index = static_cast<int>(batches_.size());
    kept_.valid = false;
    Batch& b = batches_.emplace_back();
    b.live = true;
    b.mesh = mesh;
    b.subMesh = subMeshIndex;
    b.material = material;
    b.layer = layer;
    b.castShadows = castShadows != ShadowCastingMode::Off;
    b.receiveShadows = receiveShadows;
    b.bounds = bounds;
    if (customProps) b.properties = *customProps;
    b.matrices.assign(static_cast<std::size_t>(instanceCount), Matrix4x4::zero());
    if (associatedSceneObject) {
        b.owner = associatedSceneObject;
        std::weak_ptr<BatchRendererGroup> self = weak_from_this();
        b.ownerHook = associatedSceneObject->AddDestroyHook([self, index] {
            if (auto group = self.lock()) group->RemoveBatch(index);
        });
    }
    return index;
}

std::span<Matrix4x4> BatchRendererGroup::GetBatchMatrices(int batchIndex) {
    if (!HasBatch(batchIndex)) return {};
    kept_.valid = false;  // the span may be written
    return batches_[static_cast<std::size_t>(batchIndex)].matrices;
}

bool BatchRendererGroup::HasBatch(int batchIndex) const {
    return batchIndex >= 0 && static_cast<std::size_t>(batchIndex) < batches_.size() &&
           batches_[static_cast<std::size_t>(batchIndex)].live;
}

void BatchRendererGroup::RemoveBatch(int batchIndex) {
    if (!HasBatch(batchIndex)) return;
    if (culling_ && JobSystem::InsideJob()) {
        // From the callback: the batch's owner is not ours to touch off the main thread.
        if (pendingRemovals_.size() < batches_.size()) pendingRemovals_.push_back(batchIndex);
        return;
    }
    Batch& b = batches_[static_cast<std::size_t>(batchIndex)];
    kept_.valid = false;
    if (auto owner = b.owner.lock(); owner && b.ownerHook != 0) owner->RemoveDestroyHook(b.ownerHook);
    // The slot stays (indices are never reused) but lets go of everything it held.
    b = Batch();
}

int BatchRendererGroup::GetNumBatches() const {
    return static_cast<int>(std::count_if(batches_.begin(), batches_.end(), [](const Batch& b) { return b.live; }));
}

void BatchRendererGroup::Dispose() {
    if (disposed_) return;
    if (culling_ && JobSystem::InsideJob()) {
        pendingDispose_ = true;
        return;
    }
    for (int i = 0; i < static_cast<int>(batches_.size()); ++i) RemoveBatch(i);
    disposed_ = true;
    // The callback may hold the owner of this renderer; a view under way keeps its own copy.
    onPerformCulling_ = nullptr;
}

bool BatchRendererGroup::BeginView(const BatchCullingContext& view) {
    if (disposed_ || !onPerformCulling_) return false;
    if (culling_) {
        Debug::LogWarning("BatchRendererGroup: a view rendered from inside its own culling callback is skipped");
        return false;
    }
    const std::int32_t mask = view.cullingLayerMask;
    bool any = false;
    std::size_t instances = 0;
    for (const Batch& b : batches_) {
        if (!b.live || !(mask & (1 << b.layer))) continue;
        any = true;
        instances += b.matrices.size();
    }
    if (!any) return false;
    viewInstances_ = instances;
    context_ = view;
    // Held across the view: the callback may dispose this renderer or drop the last reference
    // to it, and its copy of the callback outlives a Dispose.
    keep_ = shared_from_this();
    callback_ = onPerformCulling_;
    culling_ = true;
    job_ = JobHandle();
    failure_.clear();
    culled_.store(false, std::memory_order_relaxed);  // published by the pass's hand-off
    return true;
}

namespace {

// The callbacks' scratch, one per thread: every renderer culled on a thread uses the same arrays,
// which stay in that thread's cache from one renderer to the next instead of each renderer
// zeroing arrays of its own that the rest of the pass has pushed out. Nothing reads them once
// CullView has copied the draws out.
struct CullScratch {
    std::vector<std::int32_t> visible;
    std::vector<BatchVisibility> visibility;
    bool inUse = false;
};
thread_local CullScratch t_cullScratch;

}  // namespace

void BatchRendererGroup::CullView() {
    // A renderer culled while another is on this thread (a callback that renders) uses its own.
    CullScratch* shared = t_cullScratch.inUse ? nullptr : &t_cullScratch;
    struct Release {
        CullScratch* s;
        ~Release() {
            if (s) s->inUse = false;
        }
    } release{shared};
    if (shared) shared->inUse = true;
    std::vector<std::int32_t>& visibleScratch = shared ? shared->visible : visibleScratch_;
    std::vector<BatchVisibility>& visibilityScratch = shared ? shared->visibility : visibilityScratch_;

    visibilityScratch.assign(batches_.size(), BatchVisibility{});
    std::int32_t offset = 0;
    for (std::size_t i = 0; i < batches_.size(); ++i) {
        const auto count = batches_[i].live ? static_cast<std::int32_t>(batches_[i].matrices.size()) : 0;
        visibilityScratch[i] = {offset, count, 0};
        offset += count;
    }
    // The offsets and counts handed out, kept apart from what the callback may overwrite.
    given_ = visibilityScratch;
    visibleScratch.assign(static_cast<std::size_t>(offset), 0);
    context_.visibleIndices = visibleScratch;
    context_.batchVisibility = visibilityScratch;
    context_.matricesUnchanged = false;

    try {
        job_ = callback_(*this, context_);
    } catch (const std::exception& e) {
        // Whatever it scheduled ran inline and is done: nothing more writes into the scratch.
        failure_ = e.what();
        if (failure_.empty()) failure_ = "failed";
    } catch (...) {
        failure_ = "failed";
    }
    job_.Complete();
    // A job that leaves the main thread nothing to do is completed here, where its state is in
    // this core's cache, and let go.
    bool quiet = failure_.empty() && !pendingDispose_ && pendingRemovals_.empty() && job_.CompleteQuietly();
    if (quiet) job_ = JobHandle();

    // The draws, checked and copied here in the pass: the main thread only hands them on.
    runs_.clear();
    drawMatrices_.clear();
    drawIndices_.clear();
    const std::int32_t mask = context_.cullingLayerMask;
    const bool fromKept = kept_.valid && failure_.empty() && context_.matricesUnchanged &&
                          kept_.cameraId == context_.cameraId;
    bool allKept = fromKept;
    std::size_t keptCursor = 0;
    for (std::size_t i = 0; i < given_.size() && i < batches_.size(); ++i) {
        const Batch& b = batches_[i];
        if (!b.live || !(mask & (1 << b.layer))) continue;
        const BatchVisibility& g = given_[i];
        const std::int32_t visible = std::clamp(visibilityScratch[i].visibleCount, 0, g.instancesCount);
        if (visible == 0) continue;
        const std::int32_t* indices = visibleScratch.data() + g.offset;
        if (fromKept) {
            DrawRun run;
            if (TakeKept(static_cast<int>(i), indices, visible, keptCursor, run)) {
                runs_.push_back(run);
                continue;
            }
            allKept = false;
        }
        // The visible matrices lie anywhere in the batch, mostly out of cache: ask for all of them
        // first so that their loads overlap instead of waiting one after the other (a line each).
        for (std::int32_t k = 0; k < visible; ++k) {
            const std::int32_t index = indices[k];
            if (index < 0 || static_cast<std::size_t>(index) >= b.matrices.size()) continue;
            __builtin_prefetch(b.matrices.data() + index);
        }
        DrawRun run;
        run.batch = static_cast<int>(i);
        run.begin = drawMatrices_.size();
        for (std::int32_t k = 0; k < visible; ++k) {
            const std::int32_t index = indices[k];
            if (index < 0 || static_cast<std::size_t>(index) >= b.matrices.size() ||
                !b.matrices[static_cast<std::size_t>(index)].IsFinite()) {
                run.skipped = true;
                continue;
            }
            drawMatrices_.push_back(b.matrices[static_cast<std::size_t>(index)]);
            drawIndices_.push_back(index);
        }
        run.end = drawMatrices_.size();
        if (run.skipped) quiet = false;
        runs_.push_back(run);
    }
    if (!context_.matricesUnchanged || !failure_.empty()) {
        // A callback that does not vouch for its matrices keeps nothing to take from.
        kept_.valid = false;
    } else if (!allKept) {
        // This view is the one the next may take from (the copy stays in the pass).
        kept_.valid = true;
        kept_.cameraId = context_.cameraId;
        kept_.runs = runs_;
        kept_.matrices = drawMatrices_;
        kept_.indices = drawIndices_;
    }
    quiet_ = quiet;
    culled_.store(true, std::memory_order_release);
}

bool BatchRendererGroup::TakeKept(int batch, const std::int32_t* indices, std::int32_t visible, std::size_t& cursor,
                                  DrawRun& run) {
    // The kept runs are in batch order, as this view's are.
    while (cursor < kept_.runs.size() && kept_.runs[cursor].batch < batch) ++cursor;
    if (cursor >= kept_.runs.size() || kept_.runs[cursor].batch != batch) return false;
    const DrawRun& k = kept_.runs[cursor];
    // A run that left something out was not all of the view's indices.
    if (k.skipped || k.end - k.begin != static_cast<std::size_t>(visible)) return false;
    const auto first = static_cast<std::ptrdiff_t>(k.begin), last = static_cast<std::ptrdiff_t>(k.end);
    if (!std::equal(kept_.indices.begin() + first, kept_.indices.begin() + last, indices)) return false;
    run.batch = batch;
    run.begin = drawMatrices_.size();
    drawMatrices_.insert(drawMatrices_.end(), kept_.matrices.begin() + first, kept_.matrices.begin() + last);
    drawIndices_.insert(drawIndices_.end(), kept_.indices.begin() + first, kept_.indices.begin() + last);
    run.end = drawMatrices_.size();
    return true;
}

void BatchRendererGroup::PrefetchEnd(bool deep) const {
    const char* self = reinterpret_cast<const char*>(this);
    for (std::size_t at = 0; at < sizeof(*this); at += 64) __builtin_prefetch(self + at);
    if (!deep) return;
    if (!runs_.empty()) __builtin_prefetch(runs_.data());
}

void BatchRendererGroup::EndView() {
    if (!culling_) return;
    culling_ = false;
    auto keep = std::move(keep_);
    callback_ = nullptr;
    if (!failure_.empty()) Debug::LogException("BatchRendererGroup culling callback: " + failure_);
    // Here, on the main thread, the completions of the callback's job run: they may destroy owners
    // (removing their batches at once) or dispose this renderer.
    JobHandle job = std::move(job_);
    job_ = JobHandle();
    job.Complete();
    if (pendingDispose_) {
        pendingDispose_ = false;
        Dispose();
    }
    for (const int index : pendingRemovals_) RemoveBatch(index);
    pendingRemovals_.clear();
    if (disposed_) {
        onPerformCulling_ = nullptr;
        return;
    }
    auto& log = RenderLog::Instance();
    for (const DrawRun& run : runs_) {
        if (run.skipped) Debug::LogWarning("BatchRendererGroup: visible indices outside the batch or non-finite matrices left out");
        const Batch& b = batches_[static_cast<std::size_t>(run.batch)];
        if (!b.live || run.begin == run.end) continue;
        DrawRecord* d = log.AddDraw(!b.properties.empty());
        if (!d) return;
        if (runs_.size() == 1 && run.begin == 0 && run.end == drawMatrices_.size()) {
            // The only draw takes the arrays the pass filled, and leaves this renderer the record's
            // old ones to fill next view: the copy stays in the pass, off the main thread.
            d->matrices.swap(drawMatrices_);
            d->instanceIndices.swap(drawIndices_);
        } else {
            const auto first = static_cast<std::ptrdiff_t>(run.begin), last = static_cast<std::ptrdiff_t>(run.end);
            d->matrices.assign(drawMatrices_.begin() + first, drawMatrices_.begin() + last);
            d->instanceIndices.assign(drawIndices_.begin() + first, drawIndices_.begin() + last);
        }
        d->source = DrawSource::Batch;
        d->cameraId = context_.cameraId;
        d->mesh = b.mesh;
        d->subMesh = b.subMesh;
        d->material = b.material;
        if (!b.properties.empty()) d->properties = b.properties;
        d->hasProperties = !b.properties.empty();
        d->castShadows = b.castShadows;
        d->receiveShadows = b.receiveShadows;
        d->layer = b.layer;
        d->ownerId = id_;
        d->batchIndex = run.batch;
    }
}

}  // namespace engine
