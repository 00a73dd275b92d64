#include "platform/engine/render/RenderLog.h"

#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/render/Rendering.h"
#include "platform/runtime/StateRegistry.h"

namespace engine {

std::vector<const DrawRecord*> FrameRecord::DrawsFor(std::int64_t cameraId) const {
    std::vector<const DrawRecord*> out;
    for (const auto& d : draws) {
        if (d.cameraId == cameraId) out.push_back(&d);
    }
    return out;
}

std::vector<const DrawRecord*> FrameRecord::DrawsOf(DrawSource source) const {
    std::vector<const DrawRecord*> out;
    for (const auto& d : draws) {
        if (d.source == source) out.push_back(&d);
    }
    return out;
}

RenderLog& RenderLog::Instance() {
    static RenderLog* log = [] {
        auto* l = new RenderLog();
        platform::StateRegistry::Register("engine.RenderLog", [] { RenderLog::Instance().Reset(); });
        return l;
    }();
    return *log;
}

DrawRecord* RenderLog::AddDraw(bool withProperties, bool overwriteMatrices) {
    EnsureHook();
    if (current_.draws.size() >= kMaxDrawsPerFrame) {
        ++current_.droppedDraws;
        if (!dropLogged_) Debug::LogWarning("Render log: more than " + std::to_string(kMaxDrawsPerFrame) + " draws in a frame; the rest are not recorded");
        dropLogged_ = true;
        return nullptr;
    }
    if (nextSpare_ >= spare_.size()) return &current_.draws.emplace_back();
    DrawRecord& d = current_.draws.emplace_back(std::move(spare_[nextSpare_++]));
    d.source = DrawSource::Instanced;
    d.cameraId = 0;
    d.subMesh = 0;
    if (!overwriteMatrices) d.matrices.clear();
    d.instanceIndices.clear();
    if (!withProperties && !d.properties.empty()) d.properties.Clear();
    d.hasProperties = false;
    d.castShadows = false;
    d.receiveShadows = false;
    d.layer = 0;
    d.ownerId = 0;
    d.batchIndex = -1;
    return &d;
}

void RenderLog::CancelLastDraw() {
    if (current_.draws.empty()) return;
    // The slot before nextSpare_ was handed out already (moved from), so it may take the record.
    if (nextSpare_ > 0) spare_[--nextSpare_] = std::move(current_.draws.back());
    current_.draws.pop_back();
}

void RenderLog::AddCamera(CameraRecord record) {
    if (current_.cameras.size() >= kMaxCamerasPerFrame) {
        ++current_.droppedCameras;
        if (!dropLogged_) {
            Debug::LogWarning("Render log: more than " + std::to_string(kMaxCamerasPerFrame) +
                              " camera views in a frame; the rest are not recorded");
        }
        dropLogged_ = true;
        return;
    }
    current_.cameras.push_back(std::move(record));
}

EffectRecord* RenderLog::AddEffect() {
    EnsureHook();
    if (current_.effects.size() >= kMaxEffectsPerFrame) {
        ++current_.droppedEffects;
        if (!dropLogged_) Debug::LogWarning("Render log: more than " + std::to_string(kMaxEffectsPerFrame) + " effects in a frame; the rest are not recorded");
        dropLogged_ = true;
        return nullptr;
    }
    return &current_.effects.emplace_back();
}

void RenderLog::EndFrame() {
    Rendering::RenderCameras();
    const std::int64_t next = current_.frame + 1;
    // Swapped rather than moved: the next frame reuses the lists' room. What current_ keeps of
    // the frame before is cleared below.
    last_.frame = current_.frame;
    last_.cameras.swap(current_.cameras);
    last_.draws.swap(current_.draws);
    last_.effects.swap(current_.effects);
    last_.droppedDraws = current_.droppedDraws;
    last_.droppedEffects = current_.droppedEffects;
    last_.droppedCameras = current_.droppedCameras;
    current_.cameras.clear();
    // The old frame's records become the pool; the list keeps the pool's room.
    std::swap(spare_, current_.draws);
    nextSpare_ = 0;
    current_.draws.clear();
    current_.effects.clear();
    current_.droppedDraws = 0;
    current_.droppedEffects = 0;
    current_.droppedCameras = 0;
    current_.frame = next;
    dropLogged_ = false;
    // Draws of the pool's frame that shared one set of properties: the first keeps it, so each
    // record of the pool writes its next properties into storage of its own. Last, as letting
    // go of a set takes a locked count, which waits for the frame's stores to drain.
    const ShaderProperties* keeper = nullptr;
    for (auto& d : spare_) {
        if (keeper && d.properties.SharesValuesWith(*keeper)) d.properties.DropSharedValues();
        else keeper = &d.properties;
    }
}

void RenderLog::EnsureHook() {
    if (hookId_ != 0) return;
    hookId_ = FrameLoop::Instance().AddHook(FramePhase::Render, [] { RenderLog::Instance().EndFrame(); });
}

void RenderLog::Reset() {
    if (hookId_ != 0) FrameLoop::Instance().RemoveHook(hookId_);
    hookId_ = 0;
    current_ = FrameRecord();
    last_ = FrameRecord();
    spare_.clear();
    nextSpare_ = 0;
    dropLogged_ = false;
}

}  // namespace engine
