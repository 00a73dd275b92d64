#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace app {

// What the bindings of a template copy share: each binds once, when the copy first becomes active,
// and removes itself afterwards.
//
// A binding runs at the earliest of: the end of the frame in which its object woke, the engine's
// Start, or a caller that needs the copy bound at once (BindTree, used before a screen is handed to
// its opener). The bindings of one copy run deepest first, so that the classes of a screen's parts
// are attached and started before the screen's own OnStart looks them up.
class UIBindingBase : public engine::Component {
public:
    UIBindingBase() = default;
    UIBindingBase(const UIBindingBase& other);

    // Runs this binding (and, first, the pending bindings below its object) if it has not run yet.
    void Bind();
    bool bound() const { return bound_; }

    // Runs every pending binding at and below `root` whose object has been active (bindings of
    // objects that never were wait for their first activation), deepest first. A failure of a
    // binding that does not swallow its errors is written to the log.
    static void BindTree(engine::GameObject& root);

protected:
    void Awake() override;
    void Start() override;

    // Attaches and starts the class; may throw.
    virtual void RunBinding(engine::GameObject& go) = 0;
    // True: errors of RunBinding are swallowed without a message and the binding always goes.
    // False: errors leave the binding (the caller's log reports them) and it stays on the object.
    virtual bool SwallowsErrors() const = 0;

private:
    static void BindBelow(engine::GameObject& go);
    static void BindOwn(engine::GameObject& go);
    // Runs this binding only; errors of non-swallowing bindings are thrown.
    void BindSelf();

    bool woke_ = false;
    bool bound_ = false;
};

}  // namespace app
