#pragma once

#include "app/ui/UIBindingBase.h"

namespace app {

// The binding of grid list parts: always attaches a new component of the class derived from the
// object's name and starts it. Its errors are not swallowed: they reach the engine's log and the
// binding stays on the object.
class UIGridContainerBinding : public UIBindingBase {
public:
    // Shared with the horizontal binding.
    static void AttachAndStart(engine::GameObject& go);

protected:
    void RunBinding(engine::GameObject& go) override { AttachAndStart(go); }
    bool SwallowsErrors() const override { return false; }
};

}  // namespace app
