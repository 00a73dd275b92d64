#pragma once

#include "core/BoxedValue.h"
#include "platform/engine/Component.h"

namespace app {

// The base of every screen, screen part and world-space screen. Its class is attached to a copy of
// a template by the copy's binding, which then calls OnStart once.
//
// OnShow takes one tagged value whose kind the opener chooses: a flag, an int16, int32 or int64, or
// an object reference (a message, a record, a list, a text). A screen opened without data of its
// own is given the int32 0 (NoData()).
//
// The destroy operation is the engine's OnDestroy, run when the screen object is destroyed.
class UIComponent : public engine::Component {
public:
    // Find the child elements, hook up buttons, keep references.
    virtual void OnStart() = 0;
    // Fill the screen from the data; subscribe to what it redraws on.
    virtual void OnShow(const core::BoxedValue& data) = 0;
    // Undo what OnShow set up.
    virtual void OnHide() = 0;

    // The value given to screens opened without data: the int32 0.
    static core::BoxedValue NoData() { return core::BoxedValue::From<std::int32_t>(0); }
};

}  // namespace app
