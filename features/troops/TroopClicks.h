#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include "app/ui/ButtonBinding.h"
#include "platform/engine/ui/Button.h"

namespace features::troops {

// Points a button at one of the component's handlers, dropping its earlier listeners. The listener
// holds the component weakly and dies with its life token, so a click after the component is gone
// does nothing.
template <class C>
void BindClick(C& self, const std::shared_ptr<engine::Button>& button, void (C::*handler)()) {
    app::BindButton(self, button, handler);
}

template <class C, std::size_t N>
void BindClicks(C& self, const std::pair<std::shared_ptr<engine::Button>, void (C::*)()> (&buttons)[N]) {
    for (const auto& [button, handler] : buttons) BindClick(self, button, handler);
}

}  // namespace features::troops
