#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/jobs/JobHandle.h"
#include "platform/engine/render/BatchRendererGroup.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/ui/Material.h"

namespace world {

struct BatchInstanceDef {
    engine::Vector3 position;
    bool valid = false;
    bool visible = false;
};

// The plain cull test of one instance record: within the vision length of the centre.
struct WorldCullJob {
    BatchInstanceDef* CullDatas = nullptr;
    engine::Vector3 centerPos;
    float visionLength = 0;
    float radius = 0;
    void Execute(std::int32_t index) const;
};

// The same test, then only where the fog mask (256 × 256 cells of 8 units, bit set = explored) is clear.
struct WorldCullJobWithFog {
    const std::uint32_t* jobFogMask = nullptr;
    BatchInstanceDef* CullDatas = nullptr;
    engine::Vector3 centerPos;
    float visionLength = 0;
    float radius = 0;
    void Execute(std::int32_t index) const;
};

// Many instances of one mesh and material drawn through the engine's batch renderer, kept in
// Interval × Interval area slots of InstanceCountPerArea instances, culled per view by distance
// around the vision centre on the job runner. A view with the same centre, vision length,
// diameter and records as the one before (no fog mask) takes that view's answer without reading
// the records again: records change through UpdateBatchInstanceDefs (or, written by hand, are
// followed by RecordsChanged). Main thread only, apart from OnPerformCulling, which runs inside
// the view's cull pass (on a worker in parallel mode): it reads the group's settings and records,
// writes only their visible flags, its scratch, its last answer, its count of reads and its
// context, and its cull jobs run inline there.
class TheWorldBatchGroup {
public:
    static constexpr int kMaxInstances = engine::BatchRendererGroup::kMaxInstances;
    static constexpr int kCullBatch = 32;

    // None (log) when the slots would not fit the instance slots or a size is not positive.
    static std::unique_ptr<TheWorldBatchGroup> Create(const std::shared_ptr<engine::Mesh>& mesh,
                                                      const std::shared_ptr<engine::Material>& mat, bool castShadows,
                                                      bool receiveShadows, std::int32_t interval,
                                                      std::int32_t instanceCacheLimit,
                                                      std::int32_t instanceCountPerArea,
                                                      const std::shared_ptr<engine::GameObject>& associatedSceneObject);
    ~TheWorldBatchGroup();
    TheWorldBatchGroup(const TheWorldBatchGroup&) = delete;
    TheWorldBatchGroup& operator=(const TheWorldBatchGroup&) = delete;

    void UpdatePosition(const engine::Vector3& cameraPos, float _zoomValue) {
        cameraPosition = cameraPos;
        zoomValue = _zoomValue;
    }
    // Takes the explored mask (2048 words); a mask of another size is refused (log).
    void SetFogMask(std::vector<std::uint32_t> _fogMask);
    void Enable(bool _enable) { enable = _enable; }
    bool NeedUpdateArea(std::int32_t areaId) const;
    // Writes the first `count` instances (at most InstanceCountPerArea and the shortest array) into
    // the area's slot and empties the rest of it.
    void UpdateBatchInstanceDefs(std::int32_t areaId, std::span<const engine::Vector3> pos,
                                 std::span<const engine::Quaternion> rot, std::span<const engine::Vector3> scale,
                                 std::int32_t count);
    // For code that wrote batchInstanceDefArray itself: the next view culls them again.
    void RecordsChanged() { ++records_; }
    // Waits for the last cull, removes the batch and disposes of the renderer. Safe to call twice.
    void OnDestroy();
    engine::JobHandle OnPerformCulling(engine::BatchRendererGroup& rendererGroup,
                                       engine::BatchCullingContext& cullingContext);

    std::int32_t AreaSlot(std::int32_t areaId) const;
    float VisionLength() const;
    const std::shared_ptr<engine::BatchRendererGroup>& renderer() const { return renderer_; }
    // Views that read the records (not taking the last view's answer) so far.
    std::uint64_t recordReads() const { return recordReads_; }

    std::vector<std::uint32_t> fogMask;
    bool fogMaskIsUsed = false;
    std::int32_t InstanceCacheLimit = 0;
    std::int32_t InstanceCountPerArea = 0;
    bool enable = true;
    float zoomValue = 0;
    std::int32_t batchIndex = -1;
    std::vector<std::int32_t> areaIds;
    std::vector<BatchInstanceDef> batchInstanceDefArray;
    engine::Vector3 cameraPosition;
    float Diameter = 1.0f;
    std::int32_t Interval = 0;
    engine::JobHandle cullingDependency;

private:
    TheWorldBatchGroup() = default;
    std::shared_ptr<engine::BatchRendererGroup> renderer_;
    // The cull's per-batch runs of visible indices and their lengths.
    std::vector<std::int32_t> cullScratch_;
    std::vector<std::int32_t> cullCounts_;
    // What the last plain cull read and the indices it found visible, all of them (none kept when
    // they did not fit the view's index array).
    struct CullKey {
        float x = 0, y = 0, z = 0, vision = 0, diameter = 0;
        std::int32_t length = -1;
        std::uint64_t records = 0;
    };
    bool SameAsLastCull(const CullKey& key) const;
    std::uint64_t records_ = 1;
    CullKey lastCull_;
    bool lastCullKept_ = false;
    std::vector<std::int32_t> lastVisible_;
    std::uint64_t recordReads_ = 0;
    bool destroyed_ = false;
};

// Holds groups by id and destroys them with itself.
class TheWorldBatchGroupManager : public engine::Component {
public:
    TheWorldBatchGroupManager() = default;
    // A copy of the object starts without groups: they belong to the original's renderer.
    TheWorldBatchGroupManager(const TheWorldBatchGroupManager& other) : engine::Component(other) {}
    std::map<std::int32_t, std::unique_ptr<TheWorldBatchGroup>> BatchRenderGroups;
    void Clean();

protected:
    void Start() override { BatchRenderGroups.clear(); }
    void OnDestroy() override { Clean(); }
};

}  // namespace world
