#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameObject;
}

namespace world::hud {

// Opens a screen by name as the HUD's buttons do: once shown it gets OnShow with the integer 0;
// `beforeShow` (if any) runs first on its object.
void OpenScreen(const std::string& name,
                std::function<void(const std::shared_ptr<engine::GameObject>&)> beforeShow = nullptr);

}  // namespace world::hud
