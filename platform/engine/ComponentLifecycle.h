#pragma once

#include "platform/engine/Component.h"

namespace engine {

// The engine's side of the component lifecycle: scene objects and the frame loop call these;
// each guards the callback so that a failure is logged and the caller goes on.
struct ComponentLifecycle {
    // The object became (or is) active in a loaded scene: Awake once, then OnEnable if enabled.
    static void Activate(Component& c);
    // The object stopped being active: OnDisable if OnEnable ran.
    static void Deactivate(Component& c);
    // Start, once, for an enabled and active component that has not started yet.
    static void Start(Component& c);
    // Started, enabled and active: takes part in Update and LateUpdate.
    static bool Updatable(const Component& c) { return c.started_ && c.enabledState_ && c.IsAlive(); }
    static void FixedUpdate(Component& c);
    static void Update(Component& c);
    static void LateUpdate(Component& c);
    // OnDisable (if enabled) and OnDestroy (if awoken); leaves the component marked destroyed.
    // False when its destroy had begun already (a destroy reached again from those callbacks).
    static bool Destroy(Component& c);
    static bool Started(const Component& c) { return c.started_; }
};

}  // namespace engine
