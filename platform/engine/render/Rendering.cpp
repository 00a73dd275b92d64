#include "platform/engine/render/Rendering.h"

#include <cstdio>

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/jobs/JobSystem.h"
#include "platform/engine/jobs/SpinPause.h"
#include "platform/engine/render/BatchRendererGroup.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderLog.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/runtime/StateRegistry.h"

namespace engine {
namespace {

// Weak references: what is destroyed without being disabled first (at process end, or a group
// that is simply dropped) never leaves a dangling entry.
struct Registry {
    std::vector<std::weak_ptr<Camera>> cameras;
    std::vector<std::weak_ptr<MeshRenderer>> renderers;
    std::vector<std::weak_ptr<LineRenderer>> lines;
    std::vector<std::weak_ptr<BatchRendererGroup>> groups;
    // The groups of the view being culled (kept to spare an allocation per view).
    std::vector<std::shared_ptr<BatchRendererGroup>> culling;
};

Registry& TheRegistry() {
    static Registry* r = [] {
        auto* reg = new Registry();
        platform::StateRegistry::Register("engine.Rendering", [] { TheRegistry() = Registry(); });
        return reg;
    }();
    return *r;
}

template <class T>
void Remove(std::vector<std::weak_ptr<T>>& list, const T* item) {
    std::erase_if(list, [&](const std::weak_ptr<T>& w) {
        auto s = w.lock();
        return !s || s.get() == item;
    });
}

template <class T>
void AddOnce(std::vector<std::weak_ptr<T>>& list, const std::shared_ptr<T>& item) {
    Remove(list, item.get());
    list.push_back(item);
}

template <class T>
std::vector<std::shared_ptr<T>> Live(const std::vector<std::weak_ptr<T>>& list) {
    std::vector<std::shared_ptr<T>> out;
    out.reserve(list.size());
    for (const auto& w : list) {
        if (auto s = w.lock()) out.push_back(std::move(s));
    }
    return out;
}

bool Renders(const Component& c) { return c.IsAlive() && c.isActiveAndEnabled(); }

void RecordRenderers(const Camera& camera) {
    auto& log = RenderLog::Instance();
    for (const auto& r : Live(TheRegistry().renderers)) {
        if (!Renders(*r)) continue;
        auto go = r->gameObject();
        if (!go || !(camera.cullingMask() & (1 << (go->layer() & 31)))) continue;
        auto filter = go->GetComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh()) continue;
        const auto& mesh = filter->sharedMesh();
        const auto& t = go->transform();
        const Matrix4x4 m = Matrix4x4::TRS(t->position(), t->rotation(), t->lossyScale());
        if (!m.IsFinite()) continue;
        for (int sub = 0; sub < mesh->subMeshCount() && sub < static_cast<int>(r->sharedMaterials().size()); ++sub) {
            if (!r->sharedMaterials()[static_cast<std::size_t>(sub)]) continue;
            DrawRecord* d = log.AddDraw();
            if (!d) return;
            d->source = DrawSource::Renderer;
            d->cameraId = camera.GetInstanceID();
            d->mesh = mesh;
            d->subMesh = sub;
            d->material = r->sharedMaterials()[static_cast<std::size_t>(sub)];
            d->matrices.push_back(m);
            d->castShadows = r->shadowCastingMode() != ShadowCastingMode::Off;
            d->receiveShadows = r->receiveShadows();
            d->layer = go->layer();
            d->ownerId = r->GetInstanceID();
        }
    }
}

void RecordCommandBuffers(const Camera& camera, const std::vector<std::shared_ptr<CommandBuffer>>& buffers) {
    auto& log = RenderLog::Instance();
    for (const auto& buffer : buffers) {
        for (const auto& c : buffer->commands()) {
            DrawRecord* d = log.AddDraw(c.hasProperties);
            if (!d) return;
            d->source = DrawSource::CommandBuffer;
            d->cameraId = camera.GetInstanceID();
            d->mesh = c.mesh;
            d->subMesh = c.subMesh;
            d->material = c.material;
            d->matrices = c.matrices;
            if (c.hasProperties) d->properties = c.properties;
            d->hasProperties = c.hasProperties;
        }
    }
}

void RecordLines() {
    auto& log = RenderLog::Instance();
    for (const auto& line : Live(TheRegistry().lines)) {
        if (!Renders(*line) || line->positionCount() == 0) continue;
        EffectRecord* e = log.AddEffect();
        if (!e) return;
        e->kind = EffectKind::Line;
        e->componentId = line->GetInstanceID();
        e->source = line->GetLifeToken();
        e->color = line->startColor();
        e->positions = line->WorldPositions();
    }
}

}  // namespace

// The culling callbacks of every group for one view as one pass over the groups (each group on
// one thread, its nested jobs inline there), joined before any draw is recorded; then each group,
// in order, finishes on this thread. Serial mode runs the same pass here.
void Rendering::CullGroups(const Camera& camera) {
    // What the callbacks read of the camera, taken here: the scene is not theirs to read.
    BatchCullingContext view;
    view.cameraId = camera.GetInstanceID();
    if (auto t = camera.transform()) view.cameraPosition = t->position();
    view.cullingMatrix = camera.cullingMatrix();
    view.cullingLayerMask = camera.cullingMask();
    auto& groups = TheRegistry().culling;
    groups.clear();
    auto live = Live(TheRegistry().groups);
    // The passes read the list while it fills: room for every group first, so that it never moves.
    groups.reserve(live.size());
    const std::shared_ptr<BatchRendererGroup>* list = groups.data();
    auto schedule = [list](std::size_t first, std::size_t last, bool inlined) {
        auto work = [list, first](std::int32_t begin, std::int32_t end) {
            for (std::int32_t i = begin; i < end; ++i) list[first + static_cast<std::size_t>(i)]->CullView();
        };
        const auto length = static_cast<std::int32_t>(last - first);
        return inlined ? JobSystem::RunInline(length, 1, work) : JobSystem::Schedule(length, 1, work);
    };
    // In parallel mode the first groups go to the workers at once, while this thread begins the
    // rest of the view: two passes, the second over the rest. A view with fewer instances than
    // pay for waking the workers is culled here, in one pass.
    const bool parallel = JobSystem::IsParallel();
    const std::size_t head = parallel ? std::size_t{4} * static_cast<std::size_t>(JobSystem::WorkerCount()) : live.size();
    std::size_t instances = 0;
    JobHandle passes[2];
    std::size_t split = 0;
    for (std::size_t i = 0; i < live.size(); ++i) {
        // The last view's pass wrote these renderers on other cores: ask for them ahead.
        if (i + 4 < live.size()) live[i + 4]->PrefetchEnd(false);
        if (live[i]->BeginView(view)) {
            instances += live[i]->ViewInstances();
            groups.push_back(std::move(live[i]));
        }
        if (parallel && split == 0 && groups.size() >= head && i + 1 < live.size() &&
            instances >= kParallelCullMinimum) {
            split = groups.size();
            passes[0] = schedule(0, split, false);
        }
    }
    if (groups.empty()) return;
    if (split < groups.size()) {
        const bool inlined = !parallel || (split == 0 && instances < kParallelCullMinimum);
        passes[split == 0 ? 0 : 1] = schedule(split, groups.size(), inlined);
    }
    const auto passOf = [&](std::size_t i) -> JobHandle& { return passes[split != 0 && i >= split ? 1 : 0]; };
    // Draws are recorded in order while the rest of the pass runs: each renderer as soon as it is
    // culled, as long as its view leaves nothing for after the join. The first that does (a
    // completion may change other renderers or render) ends, with all after it, once joined.
    std::size_t ended = 0;
    while (ended < groups.size()) {
        BatchRendererGroup& group = *groups[ended];
        if (!group.Culled()) {
            if (passes[0].HelpOnce() || passes[1].HelpOnce()) continue;
            // A failed batch never culls its groups: they are left to the join.
            if (passOf(ended).IsCompleted()) break;
            SpinPause();
            continue;
        }
        if (!group.EndsQuietly()) break;
        for (std::size_t ahead : {std::size_t{2}, std::size_t{4}}) {
            if (ended + ahead < groups.size() && groups[ended + ahead]->Culled()) groups[ended + ahead]->PrefetchEnd(ahead == 2);
        }
        group.EndView();
        ++ended;
    }
    passes[0].Complete();
    passes[1].Complete();
    // Taken first: a completion may render a view of its own.
    auto finishing = std::move(groups);
    groups.clear();
    for (std::size_t i = ended; i < finishing.size(); ++i) finishing[i]->EndView();
    finishing.clear();
    if (groups.empty()) groups = std::move(finishing);  // keep the storage
}

void Rendering::RenderCameras() {
    // Every frame runs this: a frame without cameras or lines takes no copy of either list.
    const Registry& reg = TheRegistry();
    if (!reg.cameras.empty()) {
        for (const auto& camera : Live(reg.cameras)) {
            if (Renders(*camera)) RenderCamera(*camera);
        }
    }
    if (!reg.lines.empty()) RecordLines();
}

void Rendering::RenderCamera(Camera& camera) {
    if (!camera.IsAlive()) return;
    // Held for the whole view: a callback may destroy the camera's object.
    auto keep = std::static_pointer_cast<Camera>(camera.shared_from_this());
    CameraRecord record;
    record.cameraId = camera.GetInstanceID();
    record.target = camera.targetTexture();
    record.cullingMask = camera.cullingMask();
    if (auto t = camera.transform()) record.position = t->position();
    record.worldToCamera = camera.worldToCameraMatrix();
    record.projection = camera.projectionMatrix();
    if (record.target) ++record.target->renders_;
    RenderLog::Instance().AddCamera(std::move(record));

    CullGroups(camera);
    RecordRenderers(camera);
    // Buffers in the order of the camera's events.
    std::vector<std::shared_ptr<CommandBuffer>> ordered;
    for (CameraEvent event : {CameraEvent::BeforeForwardOpaque, CameraEvent::AfterForwardOpaque, CameraEvent::AfterEverything}) {
        for (auto& b : camera.GetCommandBuffers(event)) ordered.push_back(std::move(b));
    }
    RecordCommandBuffers(camera, ordered);
}

std::vector<std::shared_ptr<Camera>> Rendering::Cameras() {
    std::vector<std::shared_ptr<Camera>> out;
    for (auto& c : Live(TheRegistry().cameras)) {
        if (Renders(*c)) out.push_back(std::move(c));
    }
    return out;
}

void Rendering::AddCamera(const std::shared_ptr<Camera>& camera) { AddOnce(TheRegistry().cameras, camera); }
void Rendering::RemoveCamera(const Camera* camera) { Remove(TheRegistry().cameras, camera); }
void Rendering::AddRenderer(const std::shared_ptr<MeshRenderer>& r) { AddOnce(TheRegistry().renderers, r); }
void Rendering::RemoveRenderer(const MeshRenderer* r) { Remove(TheRegistry().renderers, r); }
void Rendering::AddLine(const std::shared_ptr<LineRenderer>& line) { AddOnce(TheRegistry().lines, line); }
void Rendering::RemoveLine(const LineRenderer* line) { Remove(TheRegistry().lines, line); }
void Rendering::AddGroup(const std::shared_ptr<BatchRendererGroup>& group) { AddOnce(TheRegistry().groups, group); }
void Rendering::RemoveGroup(const BatchRendererGroup* group) {
    // Called from the group's destructor, when its weak references have expired already.
    std::erase_if(TheRegistry().groups, [&](const std::weak_ptr<BatchRendererGroup>& w) {
        auto s = w.lock();
        return !s || s.get() == group;
    });
}

}  // namespace engine
