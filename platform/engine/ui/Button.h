#pragma once

#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine {

// A button: run-time click listeners and a simulated click.
class Button : public Selectable {
public:
    UIEvent<> onClick;

    // A touch on the button: calls the click listeners when it takes touches; true when it did.
    bool Click();
};

}  // namespace engine
