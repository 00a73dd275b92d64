#pragma once

#include <memory>
#include <string>

#include "nlohmann/json_fwd.hpp"
#include "platform/engine/EngineObject.h"
#include "platform/engine/Routine.h"

namespace engine {

class CloneContext;
class GameObject;
class Transform;

// Behaviour or data attached to a scene object.
//
// Lifecycle, driven by the scene object and the frame loop:
//   Awake       once, when the object first becomes active in a loaded scene (even if disabled)
//   OnEnable    each time the component becomes enabled on an active object
//   Start       once, on the first frame the component is enabled and active, before its first Update
//   FixedUpdate  zero or more times a frame, once per fixed step of game time (Time::fixedDeltaTime),
//               after Start and before Update, while enabled and active
//   Update, LateUpdate   every frame while enabled and active
//   OnDisable   each time it stops being enabled and active (also just before OnDestroy)
//   OnDestroy   once, when it or its object is destroyed, if Awake ran
// A failure thrown by one of them is written to the log and does not stop the frame.
// Any of them (and a listener, routine or bus callback of the component) may destroy the component,
// its object or others: the destroy takes effect at once, and a destroy reached again from
// OnDisable/OnDestroy does nothing; the memory stays until the end of the frame, so the running
// code may still read its own fields until it returns.
class Component : public EngineObject {
public:
    Component();
    // A copy belongs to no scene object until it is attached; its lifecycle starts afresh.
    Component(const Component& other);
    ~Component() override;

    // The owning scene object (none once it is gone).
    std::shared_ptr<GameObject> gameObject() const;
    std::shared_ptr<Transform> transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and its object active in the hierarchy of a loaded scene.
    bool isActiveAndEnabled() const;

    // Starts a routine owned by this component: it runs at once up to its first wait and ends,
    // without being resumed again, when the component is destroyed. Returns its id (0 when it ended).
    int StartRoutine(Routine routine);
    void StopRoutine(int id);

    // Fields of a template node ("fields" of a component entry); the default reads nothing.
    virtual void LoadFields(const nlohmann::json& fields);
    // After a deep copy: point references into the original tree at the matching copies.
    virtual void OnCloned(const CloneContext& context);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Each default marks the component, and its pass passes it over from then on: most
    // components have no fixed-step work, and many lack one of the other two. An override must
    // therefore not call them.
    virtual void FixedUpdate() { noFixedUpdate_ = true; }
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    void DestroyNow() override;

    // For components without per-frame work: call from the constructor to stay out of the frame
    // loop's Start/Update/LateUpdate passes (Awake, OnEnable, OnDisable and OnDestroy still run).
    void ExcludeFromFramePasses() { updates_ = false; }

private:
    friend class GameObject;
    friend class FrameLoop;
    friend struct ComponentLifecycle;

    std::weak_ptr<GameObject> owner_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledState_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool updates_ = true;        // takes part in the frame loop's passes
    bool noFixedUpdate_ = false;  // its FixedUpdate is the default, which does nothing
    bool noUpdate_ = false;       // likewise its Update
    bool noLateUpdate_ = false;   // and its LateUpdate
    std::int64_t updateSlot_ = -1;
};

}  // namespace engine
