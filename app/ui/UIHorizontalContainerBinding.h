#pragma once

#include "app/ui/UIGridContainerBinding.h"

namespace app {

// The binding of horizontal list parts; it behaves as the grid binding.
class UIHorizontalContainerBinding : public UIBindingBase {
protected:
    void RunBinding(engine::GameObject& go) override { UIGridContainerBinding::AttachAndStart(go); }
    bool SwallowsErrors() const override { return false; }
};

}  // namespace app
