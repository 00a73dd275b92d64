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

DrawRecord* RenderLog::AddDraw() {
    EnsureHook();
    if (current_.draws.size() >= kMaxDrawsPerFrame) {
        ++current_.droppedDraws;
        if (!dropLogged_) Debug::LogWarning("Render log: more than " + std::to_string(kMaxDrawsPerFrame) + " draws in a frame; the rest are not recorded");
        dropLogged_ = true;
        return nullptr;
    }
    return &current_.draws.emplace_back();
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
    // Swapped rather than moved: the next frame reuses the lists' room.
    std::swap(last_, current_);
    current_.cameras.clear();
    current_.draws.clear();
    current_.effects.clear();
    current_.droppedDraws = 0;
    current_.droppedEffects = 0;
    current_.frame = next;
    dropLogged_ = false;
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
    dropLogged_ = false;
}

}  // namespace engine
