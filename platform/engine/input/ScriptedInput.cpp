/*
 * Finds the screen centre of an element for scripted taps and hands the queued events to the input
 * pass.
 */
#include "platform/engine/input/ScriptedInput.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/input/UIHitTest.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

std::optional<Vector2> ScriptedInput::CentreOf(const GameObject& element) {
    auto rect = element.GetComponent<RectTransform>();
    const auto screen = rect ? UIHitTest::ScreenRect(*rect) : std::nullopt;
    // Covers both a missing RectTransform and an element without a screen rectangle.
    if (!screen) return std::nullopt;
    return Vector2(screen->x + screen->width * 0.5f, screen->y + screen->height * 0.5f);
}

bool ScriptedInput::TapOn(int finger, const GameObject& element) {
    const auto centre = CentreOf(element);
    if (!centre) return false;
    Tap(finger, *centre);
    return true;
}

void ScriptedInput::Collect(std::vector<InputEvent>& out) {
    out.insert(out.end(), events_.begin(), events_.end());
    // Emptied after the hand-over so that each event is delivered once; Input itself spreads them
    // over frames.
    events_.clear();
}

}  // namespace engine
