#pragma once

#include <memory>
#include <string>

#include "app/ui/ButtonBinding.h"
#include "app/ui/UIComponent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"

namespace features::heroes::ui {

// Small pieces the hero screens share. Main thread only.
struct HeroUiParts {
    // Replaces the button's listeners with one call of `handler` on the screen, for as long as the
    // screen lives.
    template <class T>
    static void Bind(T& screen, const std::shared_ptr<engine::Button>& button, void (T::*handler)()) {
        app::BindButton(screen, button, handler);
    }
    static void Clear(const std::shared_ptr<engine::Button>& button) { app::UnbindButton(button); }
    static void SetActive(const std::shared_ptr<engine::GameObject>& go, bool on) {
        if (engine::Alive(go)) go->SetActive(on);
    }
    static std::string Local(std::string_view key);
};

}  // namespace features::heroes::ui
