/*
 * Decides whether a finished tap may press the control it reached, by comparing it with one shared
 * record of earlier taps. Install hands Allow to the input as its gate; Allow judges a tap and
 * updates the record, while Settled only reads it.
 */
#include "app/ui/ScreenTapGuard.h"

#include "app/ui/UIManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/UIInput.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/runtime/StateRegistry.h"

namespace app {
namespace {

struct Sequence {
    bool any = false;
    float at = 0.0f;                          // when its last tap ended
    engine::Vector2 where;                    // where its last tap ended
    std::weak_ptr<engine::GameObject> screen;  // the screen its pressing tap reached
    bool screenKnown = false;                  // that tap reached a control of no screen when false
    std::uint64_t version = 0;                 // the open screens as that tap found them
};

Sequence& S() {
    static Sequence* s = [] {
        auto* seq = new Sequence();
        platform::StateRegistry::Register("app.ScreenTapGuard", [] { ScreenTapGuard::Reset(); });
        return seq;
    }();
    return *s;
}

bool IsScreen(const UIManager& ui, const engine::GameObject* go) {
    for (const auto* stack : {&ui.uiStack(), &ui.uiTipStack()}) {
        for (const auto& rec : *stack) {
            if (rec && rec->ui.get() == go) return true;
        }
    }
    return false;
}

}  // namespace

std::shared_ptr<engine::GameObject> ScreenTapGuard::ScreenOf(const engine::GameObject& go) {
    const auto& ui = UIManager::Instance();
    // Starts at the object itself and climbs, so the nearest enclosing screen is the answer.
    for (auto t = go.transform(); t; t = t->parent()) {
        auto obj = t->gameObject();
        if (!obj) break;
        if (IsScreen(ui, obj.get())) return obj;
    }
    return nullptr;
}

bool ScreenTapGuard::Allow(const engine::Selectable& target, const engine::Vector2& at) {
    auto& s = S();
    const float now = engine::Time::unscaledTime();
    auto go = target.gameObject();
    auto screen = go ? ScreenOf(*go) : nullptr;
    const std::uint64_t version = UIManager::Instance().OpenScreensVersion();
    // A tap 0.3 s later and 50 pixels away belongs to the sequence; one 0.5 s later does not,
    // however near.
    const bool inSequence = s.any && now - s.at <= kInterval && (at - s.where).magnitude() <= kSlop;
    if (inSequence && version != s.version) {
        const auto pressed = s.screen.lock();
        // Two taps that reached no screen do not count as the same screen, and neither does a
        // pressed screen that has since been freed.
        const bool sameScreen = s.screenKnown && pressed && pressed == screen;
        if (!sameScreen) {
            // Held back; the sequence goes on from here, so a third tap is held as well.
            s.at = now;
            // Only time and place move on. Screen and version stay those of the last allowed tap,
            // so the next tap is judged against the same state.
            s.where = at;
            return false;
        }
    }
    s.any = true;
    s.at = now;
    s.where = at;
    s.screen = screen;
    s.screenKnown = screen != nullptr;
    s.version = version;
    return true;
}

// Does not know which control a tap would reach, so it can answer false where Allow would let a
// tap on the same screen through.
bool ScreenTapGuard::Settled(const engine::Vector2& at) {
    const auto& s = S();
    return !s.any || engine::Time::unscaledTime() - s.at > kInterval || (at - s.where).magnitude() > kSlop ||
           UIManager::Instance().OpenScreensVersion() == s.version;
}

void ScreenTapGuard::Install() {
    (void)S();
    engine::UIInput::SetTapGate([](const engine::Selectable& target, const engine::Vector2& at) { return Allow(target, at); });
}

void ScreenTapGuard::Reset() { S() = Sequence(); }

}  // namespace app
