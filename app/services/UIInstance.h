#pragma once

#include <memory>

namespace engine {
class GameObject;
}

namespace app {

// Screen effects of the interface, created on first use.
class UIInstance {
public:
    static UIInstance& Instance();

    // Wraps a panel in a sweeping soft mask: a wrapper "UIPanelFadeIn" under the panel's parent
    // holds the panel and a sweep "UIPanelFadeIn1" that slides across the screen and back every
    // 5 s for as long as the objects exist. Nothing happens for a panel that is gone.
    void UIPanelFadeIn(const std::shared_ptr<engine::GameObject>& panel);

private:
    UIInstance() = default;
};

}  // namespace app
