#pragma once

#include "platform/engine/Component.h"

namespace engine {

// What every touchable widget has: whether it takes touches. A widget takes a simulated touch only
// while it is interactable, enabled and on an active object.
class Selectable : public Component {
public:
    Selectable() { ExcludeFromFramePasses(); }
    Selectable(const Selectable&) = default;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

    // "interactable".
    void LoadFields(const nlohmann::json& fields) override;

protected:
    struct InFramePasses {};
    // For widgets with per-frame work.
    explicit Selectable(InFramePasses) {}

    // Runs a touch's effect as the input system would: a failure is written to the log.
    template <class F>
    void AsTouch(const char* what, F&& f);

private:
    bool interactable_ = true;
};

}  // namespace engine

#include <exception>
#include <string>

#include "platform/engine/Debug.h"

template <class F>
void engine::Selectable::AsTouch(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogException(std::string(what) + " on " + GetName() + ": " + e.what());
    } catch (...) {
        Debug::LogException(std::string(what) + " on " + GetName() + ": unknown failure");
    }
}
