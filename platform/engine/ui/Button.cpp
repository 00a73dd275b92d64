/*
 * Runs the click listeners inside AsTouch, only while the button is interactable.
 */
#include "platform/engine/ui/Button.h"

namespace engine {

bool Button::Click() {
    if (!IsInteractable()) return false;
    AsTouch("click", [&] { onClick.Invoke(); });
    return true;
}

}  // namespace engine
