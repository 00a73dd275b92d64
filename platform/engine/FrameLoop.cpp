#include "platform/engine/FrameLoop.h"

#include <exception>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentLifecycle.h"
#include "platform/engine/Debug.h"
#include "platform/engine/EndOfFrameQueue.h"
#include "platform/engine/ReleaseQueue.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/runtime/StateRegistry.h"

namespace engine {

FrameLoop& FrameLoop::Instance() {
    // Never destroyed: components unregister from their destructors, also at process exit.
    static FrameLoop* instance = [] {
        auto* loop = new FrameLoop();
        platform::StateRegistry::Register("engine.FrameLoop", [] { FrameLoop::Instance().Reset(); });
        return loop;
    }();
    return *instance;
}

FrameLoop::FrameLoop() = default;

void FrameLoop::Register(Component& c) {
    if (c.updateSlot_ >= 0) return;
    c.updateSlot_ = static_cast<std::int64_t>(components_.size());
    components_.push_back(&c);
}

void FrameLoop::Unregister(Component& c) {
    if (c.updateSlot_ < 0) return;
    auto slot = static_cast<std::size_t>(c.updateSlot_);
    if (slot < components_.size() && components_[slot] == &c) {
        components_[slot] = nullptr;
        ++holes_;
    }
    c.updateSlot_ = -1;
}

void FrameLoop::Compact() {
    if (holes_ == 0 || iterating_ > 0) return;
    std::size_t out = 0;
    for (auto* c : components_) {
        if (!c) continue;
        c->updateSlot_ = static_cast<std::int64_t>(out);
        components_[out++] = c;
    }
    components_.resize(out);
    holes_ = 0;
}

int FrameLoop::AddHook(FramePhase phase, std::function<void()> hook) {
    if (!hook) return 0;
    int id = nextHookId_++;
    hooks_.push_back({id, phase, std::move(hook), LifeToken(), false});
    return id;
}

int FrameLoop::AddHook(FramePhase phase, std::function<void()> hook, LifeToken owner) {
    if (!hook) return 0;
    int id = nextHookId_++;
    hooks_.push_back({id, phase, std::move(hook), std::move(owner), true});
    return id;
}

void FrameLoop::RemoveHook(int id) {
    for (auto& h : hooks_) {
        if (h.id == id) h.fn = nullptr;
    }
}

void FrameLoop::RunHooks(FramePhase phase) {
    // Hooks added while the phase runs wait for the next frame.
    const std::size_t count = hooks_.size();
    for (std::size_t i = 0; i < count && i < hooks_.size(); ++i) {
        if (hooks_[i].phase != phase || !hooks_[i].fn) continue;
        if (hooks_[i].hasOwner && !hooks_[i].owner.IsAlive()) {
            hooks_[i].fn = nullptr;
            continue;
        }
        auto fn = hooks_[i].fn;  // the hook may remove itself
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogException(std::string("frame hook: ") + e.what());
        } catch (...) {
            Debug::LogException("frame hook: unknown failure");
        }
    }
    std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
}

void FrameLoop::Step(float seconds) {
    if (inFrame_) {
        Debug::LogError("FrameLoop.Step called from inside a frame; ignored");
        return;
    }
    inFrame_ = true;
    Time::Advance(seconds);

    RunHooks(FramePhase::Input);
    SceneManager::Instance().ProcessLoads();

    // Components awoken during a pass wait for the next frame's passes.
    ++iterating_;
    std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (auto* c = components_[i]) ComponentLifecycle::Start(*c);
    }
    while (Time::BeginFixedStep()) {
        for (std::size_t i = 0; i < count; ++i) {
            auto* c = components_[i];
            if (c && ComponentLifecycle::Updatable(*c)) ComponentLifecycle::FixedUpdate(*c);
        }
        RunHooks(FramePhase::FixedStep);
    }
    Time::EndFixedSteps();
    for (std::size_t i = 0; i < count; ++i) {
        auto* c = components_[i];
        if (c && ComponentLifecycle::Updatable(*c)) ComponentLifecycle::Update(*c);
    }
    --iterating_;

    RunHooks(FramePhase::AfterUpdate);
    RoutineScheduler::Instance().ResumeFrameWaits();

    ++iterating_;
    count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto* c = components_[i];
        if (c && ComponentLifecycle::Updatable(*c)) ComponentLifecycle::LateUpdate(*c);
    }
    --iterating_;

    // "End of frame" means after the frame has been drawn.
    RunHooks(FramePhase::Render);
    EndOfFrameQueue::Instance().Drain();
    RoutineScheduler::Instance().ResumeEndOfFrameWaits();

    Compact();
    inFrame_ = false;
    // Last: nothing of the frame runs any more, so what was destroyed in it can go.
    ReleaseQueue::Instance().Drain();
}

void FrameLoop::StepFrames(int frames, float seconds) {
    for (int i = 0; i < frames; ++i) Step(seconds);
}

void FrameLoop::StepSeconds(float total, float seconds) {
    if (!(seconds > 0.0f)) return;
    double done = 0.0;
    while (done < static_cast<double>(total)) {
        Step(seconds);
        done += seconds;
    }
}

void FrameLoop::Reset() {
    // Registered components leave with their objects (the scene manager's reset destroys them).
    hooks_.clear();
    nextHookId_ = 1;
    Time::Reset();
}

}  // namespace engine
