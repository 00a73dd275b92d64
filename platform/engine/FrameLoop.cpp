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
    if (!c.started_) ++unstarted_;
    if (!c.noFixedUpdate_) ++fixedCandidates_;
}

void FrameLoop::Unregister(Component& c) {
    if (c.updateSlot_ < 0) return;
    auto slot = static_cast<std::size_t>(c.updateSlot_);
    if (slot < components_.size() && components_[slot] == &c) {
        components_[slot] = nullptr;
        ++holes_;
        if (!c.started_) --unstarted_;
        if (!c.noFixedUpdate_) --fixedCandidates_;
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
    return AddHookOf(phase, std::move(hook), LifeToken(), false);
}

int FrameLoop::AddHook(FramePhase phase, std::function<void()> hook, LifeToken owner) {
    return AddHookOf(phase, std::move(hook), std::move(owner), true);
}

int FrameLoop::AddHookOf(FramePhase phase, std::function<void()> hook, LifeToken owner, bool hasOwner) {
    if (!hook) return 0;
    const auto p = static_cast<std::size_t>(phase);
    if (p >= kPhases) return 0;
    const int id = nextHookId_++;
    auto& list = p == runningPhase_ ? added_[p] : hooks_[p];
    list.push_back({std::move(hook), std::move(owner), id, hasOwner});
    return id;
}

void FrameLoop::RemoveHook(int id) {
    for (std::size_t p = 0; p < kPhases; ++p) {
        for (auto* list : {&hooks_[p], &added_[p]}) {
            for (auto& h : *list) {
                if (h.id != id) continue;
                if (&h == runningHook_) {
                    h.removed = true;  // it removes itself: its callable must outlive the call
                } else {
                    h.fn = nullptr;
                }
                dropped_[p] = true;
            }
        }
    }
}

void FrameLoop::RunHooks(FramePhase phase) {
    const auto p = static_cast<std::size_t>(phase);
    auto& hooks = hooks_[p];
    bool& dropped = dropped_[p];
    runningPhase_ = p;
    // Nothing is added to or taken from this list while it runs: hooks added meanwhile wait in
    // the added list for the next frame.
    Hook* const first = hooks.data();
    const std::size_t count = hooks.size();
    for (std::size_t i = 0; i < count; ++i) {
        Hook& h = first[i];
        if (!h.fn || h.removed) continue;
        if (h.hasOwner && !h.owner.IsAlive()) {
            h.fn = nullptr;
            dropped = true;
            continue;
        }
        runningHook_ = &h;
        try {
            h.fn();
        } catch (const std::exception& e) {
            Debug::LogException(std::string("frame hook: ") + e.what());
        } catch (...) {
            Debug::LogException("frame hook: unknown failure");
        }
    }
    runningHook_ = nullptr;
    runningPhase_ = kPhases;
    if (dropped) {
        dropped = false;
        std::erase_if(hooks, [](const Hook& h) { return !h.fn || h.removed; });
    }
    auto& added = added_[p];
    if (added.empty()) return;
    for (auto& h : added) {
        if (h.fn) hooks.push_back(std::move(h));
    }
    added.clear();
}

void FrameLoop::Step(float seconds) {
    if (inFrame_) {
        Debug::LogError("FrameLoop.Step called from inside a frame; ignored");
        return;
    }
    inFrame_ = true;
    Time::Advance(seconds);
    Debug::Tick(Time::realtimeSinceStartup());

    RunHooks(FramePhase::Input);
    SceneManager::Instance().ProcessLoads();

    // Components awoken during a pass wait for the next frame's passes.
    ++iterating_;
    std::size_t count = components_.size();
    // The Start and fixed-step passes walk the components only while one is waiting for its
    // Start or may have fixed-step work. A component destroyed by its own call keeps its memory
    // until the frame is over, so its flags are still read after the call.
    for (std::size_t i = 0; i < count && unstarted_ > 0; ++i) {
        auto* c = components_[i];
        if (!c || c->started_) continue;
        ComponentLifecycle::Start(*c);
        // Started now: counted off here even when its Start unregistered it, since the
        // unregister already saw it started.
        if (c->started_) --unstarted_;
    }
    while (Time::BeginFixedStep()) {
        for (std::size_t i = 0; i < count && fixedCandidates_ > 0; ++i) {
            auto* c = components_[i];
            if (!c || c->noFixedUpdate_ || !ComponentLifecycle::Updatable(*c)) continue;
            ComponentLifecycle::FixedUpdate(*c);
            // The default ran: nothing to do at any later step (the default unregisters nothing).
            if (c->noFixedUpdate_ && c->updateSlot_ >= 0) --fixedCandidates_;
        }
        RunHooks(FramePhase::FixedStep);
    }
    Time::EndFixedSteps();
    for (std::size_t i = 0; i < count; ++i) {
        auto* c = components_[i];
        if (c && !c->noUpdate_ && ComponentLifecycle::Updatable(*c)) ComponentLifecycle::Update(*c);
    }
    --iterating_;

    RunHooks(FramePhase::AfterUpdate);
    RoutineScheduler::Instance().ResumeFrameWaits();

    ++iterating_;
    count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto* c = components_[i];
        if (c && !c->noLateUpdate_ && ComponentLifecycle::Updatable(*c)) ComponentLifecycle::LateUpdate(*c);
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
    for (std::size_t p = 0; p < kPhases; ++p) {
        added_[p].clear();
        if (!runningHook_) {
            hooks_[p].clear();
            dropped_[p] = false;
            continue;
        }
        // A reset from inside a hook: the running one goes once it has returned.
        for (auto& h : hooks_[p]) {
            if (&h == runningHook_) {
                h.removed = true;
            } else {
                h.fn = nullptr;
            }
        }
        dropped_[p] = true;
    }
    nextHookId_ = 1;
    Time::Reset();
    Debug::ResetRepeats();
}

}  // namespace engine
