#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/LifeToken.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace features::cityservices {

// Small steps every city service screen takes on its elements; each one skips an element the
// template lacks, so a template without a part shows less but never fails. Main thread only.
class CityUiParts {
public:
    static void SetText(const std::shared_ptr<engine::Text>& text, std::string value);
    static void SetActive(const std::shared_ptr<engine::GameObject>& go, bool on);
    static void SetActive(const std::shared_ptr<engine::Transform>& node, bool on);
    static bool IsActive(const std::shared_ptr<engine::GameObject>& go);
    // The localised text of a key.
    static std::string Local(std::string_view key);
    // The localised format of a key filled with the arguments through the safe formatter.
    static std::string LocalFormat(std::string_view key, std::initializer_list<std::string_view> args);
    // Every listener of the button replaced by `action`, which runs only while `owner` lives.
    static void Rebind(const std::shared_ptr<engine::Button>& button, std::function<void()> action,
                       const engine::LifeToken& owner);
    static void Unbind(const std::shared_ptr<engine::Button>& button);
    // Rebinds the button to one of the screen's handlers; the listener holds the screen weakly.
    template <class Screen>
    static void BindClick(Screen& screen, const std::shared_ptr<engine::Button>& button, void (Screen::*handler)()) {
        std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(screen.shared_from_this());
        Rebind(button, [weak, handler] {
            if (auto s = weak.lock()) ((*s).*handler)();
        }, screen.GetLifeToken());
    }
    // Rotates the node about z by a full turn every `seconds`, for ever (a negative time turns the
    // other way).
    static void SpinForever(const std::shared_ptr<engine::Transform>& node, float seconds);
};

}  // namespace features::cityservices
