/*
 * Takes a component through its lifecycle, using its flags to decide which hook is due. Activate,
 * Deactivate and Start set their flag before they call the hook, so a hook that reaches them again
 * finds the step already taken. SetEnabled and DestroyNow are the component's own ways into these
 * steps, and the hooks run inside Guarded, which keeps a failure from reaching the caller.
 */
#include "platform/engine/Component.h"

#include <exception>

#include "platform/engine/ComponentLifecycle.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/LayoutChanges.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ReleaseQueue.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Transform.h"

namespace engine {
namespace {

// The flags set before the call stay set when the hook throws, so a failed Awake or Start is
// logged once and not tried again.
template <class F>
void Guarded(const Component& c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogException(std::string(what) + " of " + c.GetName() + ": " + e.what());
    } catch (...) {
        Debug::LogException(std::string(what) + " of " + c.GetName() + ": unknown failure");
    }
}

}  // namespace

Component::Component() = default;

// The owner, the lifecycle flags and updateSlot_ keep their defaults, so the copy does not pass
// for awake or for holding the original's place in the frame loop.
Component::Component(const Component& other) : EngineObject(other), enabled_(other.enabled_), updates_(other.updates_) {}

// Also runs for components that were never registered or that Destroy has already unregistered, so
// Unregister must accept both.
Component::~Component() { FrameLoop::Instance().Unregister(*this); }

std::shared_ptr<GameObject> Component::gameObject() const {
    auto go = owner_.lock();
    return (go && go->IsAlive()) ? go : nullptr;
}

std::shared_ptr<Transform> Component::transform() const {
    auto go = gameObject();
    return go ? go->transform() : nullptr;
}

bool Component::isActiveAndEnabled() const {
    if (!enabled_ || !IsAlive()) return false;
    auto go = owner_.lock();
    return go && go->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Set before the hooks run, because Activate reads it. On an inactive object only this flag
    // changes and no hook is called.
    enabled_ = value;
    if (!IsAlive()) return;
    auto go = owner_.lock();
    if (!go || !go->activeInHierarchy()) return;
    if (value) {
        ComponentLifecycle::Activate(*this);
    } else {
        ComponentLifecycle::Deactivate(*this);
    }
}

int Component::StartRoutine(Routine routine) {
    return RoutineScheduler::Instance().Start(std::move(routine), GetLifeToken());
}

void Component::StopRoutine(int id) { RoutineScheduler::Instance().Stop(id); }

void Component::LoadFields(const nlohmann::json&) {}

void Component::OnCloned(const CloneContext&) {}

void Component::DestroyNow() {
    auto go = owner_.lock();
    if (go && go->IsAlive() && go->transform().get() == this) {
        // A transform goes only with its object.
        EngineObject::Destroy(go);
        return;
    }
    // The memory stays until the end of the frame: the destroy may come from this component's code.
    auto self = weak_from_this().lock();
    // False means a destroy of this component has already begun; that first call does the queueing
    // and the removal below.
    if (!ComponentLifecycle::Destroy(*this)) return;
    // Must come before the erase below, which may drop the last other owner while this method is
    // still running.
    ReleaseQueue::Instance().Keep(std::move(self));
    if (go) {
        auto& list = go->components_;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == this) {
                list.erase(it);
                break;
            }
        }
    }
}

void ComponentLifecycle::Activate(Component& c) {
    if (!c.IsAlive()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        // Registration waits for the first activation and happens once; later activations skip
        // this block.
        if (c.updates_) FrameLoop::Instance().Register(c);
        Guarded(c, "Awake", [&] { c.Awake(); });
        // Awake may have destroyed the component, and OnEnable must not follow then.
        if (!c.IsAlive()) return;
    }
    if (c.enabled_ && !c.enabledState_) {
        auto go = c.owner_.lock();
        if (!go || !go->activeInHierarchy()) return;  // Awake may have deactivated it
        c.enabledState_ = true;
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    }
}

void ComponentLifecycle::Deactivate(Component& c) {
    // Pairs OnDisable with OnEnable: a component whose OnEnable never ran has nothing to undo.
    if (!c.enabledState_) return;
    c.enabledState_ = false;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void ComponentLifecycle::Start(Component& c) {
    // Tests enabledState_, not enabled_, so Start cannot come before OnEnable.
    if (c.started_ || !c.enabledState_ || !c.IsAlive()) return;
    c.started_ = true;
    Guarded(c, "Start", [&] { c.Start(); });
}

// Neither this nor the two calls below test any flag, so the calling pass has to choose components
// that are enabled and started.
void ComponentLifecycle::FixedUpdate(Component& c) {
    Guarded(c, "FixedUpdate", [&] { c.FixedUpdate(); });
}

void ComponentLifecycle::Update(Component& c) {
    Guarded(c, "Update", [&] { c.Update(); });
}

void ComponentLifecycle::LateUpdate(Component& c) {
    Guarded(c, "LateUpdate", [&] { c.LateUpdate(); });
}

bool ComponentLifecycle::Destroy(Component& c) {
    // Stops a second destroy reached from OnDisable or OnDestroy, so each of them runs at most
    // once here.
    if (!c.BeginDestroy()) return false;
    if (c.enabledState_) {
        c.enabledState_ = false;
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
    // A component that was never awake gets no OnDestroy, as it had no Awake to balance.
    if (c.awoken_) {
        Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    FrameLoop::Instance().Unregister(c);
    LayoutChanges::Note();
    c.MarkDestroyed();
    return true;
}

}  // namespace engine
