#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Bounds.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/jobs/JobHandle.h"
#include "platform/engine/math/Matrix4x4.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/MaterialPropertyBlock.h"

namespace engine {

class Camera;
class GameObject;
class Material;
class Mesh;

// The visible part of one batch for one view: the callback writes the indices of the visible
// instances into the visible-index array at [offset, offset + visibleCount).
struct BatchVisibility {
    std::int32_t offset = 0;
    std::int32_t instancesCount = 0;
    std::int32_t visibleCount = 0;
};

// What the culling callback gets for one view. The spans stay valid until the callback's job
// is complete, which the renderer waits for right after the callback returns.
struct BatchCullingContext {
    // Room for every instance of every batch, batch after batch.
    std::span<std::int32_t> visibleIndices;
    // One record per batch index (removed batches have no instances).
    std::span<BatchVisibility> batchVisibility;
    std::int64_t cameraId = 0;
    Vector3 cameraPosition;
    Matrix4x4 cullingMatrix;  // projection x world-to-camera
    std::int32_t cullingLayerMask = -1;
    // The callback may set this when no matrix of the renderer's batches was written, since its
    // previous view, through a span got before that view (a span got since is known to the
    // renderer). The renderer then takes a batch's visible matrices from its copy of that view
    // when the camera and the batch's visible indices are the same: the same draw, without
    // reading the batch again.
    bool matricesUnchanged = false;
};

// Draws batches of instances of one mesh each, and lets its owner decide per view which instances
// are visible. For every camera view, the callbacks of all renderers with a batch on a layer the
// camera renders run as one pass on the job runner (in parallel mode at once on the workers, one
// renderer's callback on one thread, its own jobs inline there); the pass is joined, then each
// renderer in turn completes on the main thread the job handle its callback returned (running its
// completions) and records one draw per batch with a visible instance: copies of the matrices of
// the visible instances as they were when its callback returned, in the order the callback wrote
// their indices. Serial mode runs the same
// pass on the main thread and records the same draws. Indices outside the batch, and instances
// whose matrix is not finite, are left out of the draw (one log line per draw); a visible count
// beyond the batch's instances is cut to them.
// Main thread only, apart from the callback. A callback must have its cull done when it returns;
// it reads only what nothing writes during the pass and writes only its own data and context, and
// leaves the scene alone (destroying objects belongs in its job's completions). Its RemoveBatch
// and Dispose of its own renderer take effect once the pass is joined; AddBatch from it is refused.
// Completions may remove batches (not drawn in that view), dispose the renderer or destroy objects.
class BatchRendererGroup : public std::enable_shared_from_this<BatchRendererGroup> {
    struct Key {};

public:
    using OnPerformCulling = std::function<JobHandle(BatchRendererGroup& group, BatchCullingContext& context)>;

    // The most instances of one batch.
    static constexpr int kMaxInstances = 1023;
    // The most batches one renderer adds in its life; further ones are refused.
    static constexpr int kMaxBatches = 65536;

    static std::shared_ptr<BatchRendererGroup> Create(OnPerformCulling onPerformCulling);
    BatchRendererGroup(Key, OnPerformCulling onPerformCulling);
    ~BatchRendererGroup();
    BatchRendererGroup(const BatchRendererGroup&) = delete;
    BatchRendererGroup& operator=(const BatchRendererGroup&) = delete;

    // Adds a batch of `instanceCount` instances (0 to kMaxInstances), every matrix zero; returns
    // its index, or -1 (with one log line) for no mesh or material, a missing sub-mesh, a count
    // out of range, bounds that are not finite or a disposed renderer. Indices are never reused.
    // With an owner, destroying the owner removes the batch at once.
    int AddBatch(const std::shared_ptr<Mesh>& mesh, int subMeshIndex, const std::shared_ptr<Material>& material,
                 int layer, ShadowCastingMode castShadows, bool receiveShadows, bool invertCulling,
                 const Bounds& bounds, int instanceCount, const MaterialPropertyBlock* customProps,
                 const std::shared_ptr<GameObject>& associatedSceneObject);
    // The batch's matrices, writable in place until the batch is removed; empty for an index
    // that names no batch. A call counts as a write of the batch (see
    // BatchCullingContext::matricesUnchanged), so a culling callback calls it only on its own
    // renderer.
    std::span<Matrix4x4> GetBatchMatrices(int batchIndex);
    void RemoveBatch(int batchIndex);
    bool HasBatch(int batchIndex) const;
    int GetNumBatches() const;
    // Removes every batch; the renderer draws nothing more and its callback is dropped.
    void Dispose();
    bool disposed() const { return disposed_; }

    std::int64_t id() const { return id_; }

private:
    friend class Rendering;
    // Storage on whole cache lines: a matrix is one line, so each visible one that a view copies
    // out of the batch (they lie anywhere in it) costs one read from memory instead of two.
    template <class T>
    struct LineAligned {
        using value_type = T;
        static constexpr std::align_val_t kLine{64};
        LineAligned() = default;
        template <class U>
        LineAligned(const LineAligned<U>&) noexcept {}
        T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kLine)); }
        void deallocate(T* p, std::size_t) noexcept { ::operator delete(p, kLine); }
        friend bool operator==(const LineAligned&, const LineAligned&) { return true; }
    };
    static_assert(sizeof(Matrix4x4) == 64, "a matrix fills one cache line");
    struct Batch {
        bool live = false;
        std::shared_ptr<Mesh> mesh;
        int subMesh = 0;
        std::shared_ptr<Material> material;
        int layer = 0;
        bool castShadows = false;
        bool receiveShadows = true;
        Bounds bounds;
        MaterialPropertyBlock properties;
        std::vector<Matrix4x4, LineAligned<Matrix4x4>> matrices;
        std::weak_ptr<GameObject> owner;
        int ownerHook = 0;
    };

    // One camera view, in three steps: BeginView (main thread) takes the view (camera id,
    // position, matrix, layer mask) and says whether the callback is to run; CullView (on any
    // thread, inside the view's pass) runs it and checks and copies the draws; EndView (main
    // thread, after the pass) completes its job and records the draws.
    bool BeginView(const BatchCullingContext& view);
    void CullView();
    void EndView();
    // CullView has finished (any thread may ask; what it wrote is visible once this is true).
    bool Culled() const { return culled_.load(std::memory_order_acquire); }
    // Once culled: its view leaves nothing that must wait for the pass to be joined (no
    // completions, failure, pending removal or dispose, or warning), so EndView may record its
    // draws while other renderers are still being culled.
    bool EndsQuietly() const { return quiet_; }
    // The instances of the batches the view begun last takes in (what its cull walks).
    std::size_t ViewInstances() const { return viewInstances_; }
    // Asks for what EndView reads of a culled renderer (written on another thread's core) ahead of
    // it, so that the main thread's misses overlap: `deep` also its draw runs, read through a
    // pointer that the first call brings in.
    void PrefetchEnd(bool deep) const;

    OnPerformCulling onPerformCulling_;
    std::vector<Batch> batches_;
    bool disposed_ = false;
    bool culling_ = false;
    std::int64_t id_;
    std::vector<std::int32_t> visibleScratch_;
    std::vector<BatchVisibility> visibilityScratch_;
    // The view under way.
    std::vector<BatchVisibility> given_;
    BatchCullingContext context_;
    std::shared_ptr<BatchRendererGroup> keep_;
    OnPerformCulling callback_;
    JobHandle job_;
    std::atomic<bool> culled_{false};
    bool quiet_ = false;  // see EndsQuietly; written by CullView
    std::size_t viewInstances_ = 0;
    std::string failure_;
    bool pendingDispose_ = false;
    std::vector<int> pendingRemovals_;
    struct DrawRun {
        int batch = 0;
        std::size_t begin = 0, end = 0;  // into drawMatrices_ and drawIndices_
        bool skipped = false;
    };
    std::vector<DrawRun> runs_;
    std::vector<Matrix4x4> drawMatrices_;
    std::vector<std::int32_t> drawIndices_;
    // The draws of the last view, while no batch may have been written since (see
    // matricesUnchanged): a view of the same camera takes a run's matrices from here.
    struct Kept {
        bool valid = false;
        std::int64_t cameraId = 0;
        std::vector<DrawRun> runs;
        std::vector<Matrix4x4> matrices;
        std::vector<std::int32_t> indices;
    } kept_;
    // Copies the visible matrices of batch `i` into the draw arrays, from the kept view when it
    // holds the same indices; false when it did not (the batch is read).
    bool TakeKept(int batch, const std::int32_t* indices, std::int32_t visible, std::size_t& cursor, DrawRun& run);
};

}  // namespace engine
