#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/UIComponent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LifeToken.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFind.h"

namespace features::kingdom {

// Small steps the kingdom screens share: every one tolerates a missing element.
namespace parts {

template <class T>
std::shared_ptr<T> Get(const std::shared_ptr<engine::Transform>& root, const std::string& path) {
    return ui::UIFind::Get<T>(root, path);
}

inline std::shared_ptr<engine::GameObject> Object(const std::shared_ptr<engine::Transform>& root, const std::string& path) {
    return ui::UIFind::Object(ui::UIFind::Node(root, path));
}

inline void SetText(const std::shared_ptr<engine::Text>& text, const std::string& value) {
    if (engine::Alive(text)) text->SetText(value);
}

// Text from the server (a name): shown as received, never read as markup.
inline void SetPlainText(const std::shared_ptr<engine::Text>& text, const std::string& value) {
    if (!engine::Alive(text)) return;
    text->SetSupportRichText(false);
    text->SetText(value);
}

inline void SetSprite(const std::shared_ptr<engine::Image>& image, const std::string& sprite) {
    if (engine::Alive(image)) image->SetSprite(sprite);
}

inline void SetActive(const std::shared_ptr<engine::GameObject>& go, bool on) {
    if (engine::Alive(go) && go->activeSelf() != on) go->SetActive(on);
}

template <class C>
void SetActive(const std::shared_ptr<C>& component, bool on) {
    if (engine::Alive(component)) SetActive(component->gameObject(), on);
}

// Replaces the button's listeners with one that calls `handler` while `owner` lives.
template <class Owner>
void Bind(const std::shared_ptr<engine::Button>& button, const std::shared_ptr<Owner>& owner, void (Owner::*handler)()) {
    if (!engine::Alive(button)) return;
    button->onClick.RemoveAllListeners();
    std::weak_ptr<Owner> weak = owner;
    button->onClick.AddListener(
        [weak, handler] {
            if (auto o = weak.lock(); o && engine::Alive(o)) ((*o).*handler)();
        },
        owner->GetLifeToken());
}

// Bind for parts that show themselves again and again: a button whose one listener is still the
// one bound here keeps it (a fold redraws every row, and each rebinding leaves a spent entry
// behind in the button until its next click).
template <class Owner>
void Rebind(const std::shared_ptr<engine::Button>& button, const std::shared_ptr<Owner>& owner, void (Owner::*handler)(),
            bool& bound) {
    if (!engine::Alive(button)) return;
    if (bound && button->onClick.GetListenerCount() == 1) return;
    Bind(button, owner, handler);
    bound = true;
}

inline void Unbind(const std::shared_ptr<engine::Button>& button) {
    if (engine::Alive(button)) button->onClick.RemoveAllListeners();
}

}  // namespace parts
}  // namespace features::kingdom
