/*
 * Walks an object and its children depth first, asking the tween engine about each object and its
 * components, and stops at the first tween still to end.
 */
#include "client/runs/support/ScreenEntrance.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"

namespace client {

bool ScreenEntrance::Moving(const engine::GameObject& go) {
    auto& tweens = engine::TweenEngine::Instance();
    if (tweens.EndingTweensOf(&go) != 0) return true;
    for (const auto& c : go.components()) {
        if (c && tweens.EndingTweensOf(c.get()) != 0) return true;
    }
    const auto& t = go.transform();
    // Without a transform there are no children to visit.
    if (!t) return false;
    for (int i = 0; i < t->childCount(); ++i) {
        auto child = t->GetChild(i);
        if (child && child->gameObject() && Moving(*child->gameObject())) return true;
    }
    return false;
}

}  // namespace client
