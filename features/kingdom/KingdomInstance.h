#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {
class Transform;
}

namespace features {

// The kingdom store, created on first use. For now it holds the player's kingdom id and the
// shared opening and closing animation of framed pop-ups; the screens of the UI kit reach both
// through ui::UIKitHooks, which InstallHooks fills.
//
// The animations work on elements found by path below the screen given: "Root" and the four
// arrows "Root/BG/Arrow1".."Root/BG/Arrow4" need a CanvasGroup, "Root/BG" a RectTransform. A
// missing element stops the operation at the step that needs it with a NullReferenceException;
// the steps before it have taken effect. None of them stops tweens already running. Main thread.
class KingdomInstance {
public:
    static KingdomInstance& Instance();

    // 0 while the player belongs to no kingdom.
    std::int64_t PlayerKingdomId = 0;

    // Hides the animated parts: "Root" and the four arrows at alpha 0.
    static void OpenUI_Start(const std::shared_ptr<engine::Transform>& screen);
    // Plays the opening: "Root" fades in over 0.25 s after 0.25 s, "Root/BG" grows from nothing to
    // the size it has now over 0.35 s (out-sine), the arrows fade in over 0.35 s.
    static void OpenUI_Show(const std::shared_ptr<engine::Transform>& screen);
    // Plays the closing and runs the action when the frame has shrunk to (1, 1), 0.3 s later.
    static void OpenUI_Next(const std::shared_ptr<engine::Transform>& screen, std::function<void()> action);

    // Puts the store's operations into the UI kit's hooks.
    static void InstallHooks();

private:
    KingdomInstance() = default;
};

}  // namespace features
