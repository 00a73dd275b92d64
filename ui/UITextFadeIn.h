#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

namespace engine {
class Text;
}

namespace ui {

// Reveals a text character by character (58 a second), each fading in from its own start; when
// every character is opaque the component removes itself and runs its action. Meant for short
// texts: the whole rich text is rebuilt every frame.
class UITextFadeIn : public engine::Component {
public:
    struct TextFade {
        std::string str;  // one UTF-16 unit of the text (a surrogate pair stays whole on its first unit)
        float fade = 0;   // alpha on the scale 0..255; may start negative
    };

    UITextFadeIn() = default;
    UITextFadeIn(const UITextFadeIn&) = default;

    std::function<void()> CallBack;
    std::map<int, TextFade> dic;
    std::string str_color;
    float time = 0.0f;

    // `wait_time` on the alpha scale: each character waits wait_time / 250 s once reached.
    void Init(const std::string& str, const engine::Color& color, float wait_time, std::function<void()> action);

protected:
    void Update() override;

private:
    void Step(float dt);
    std::shared_ptr<engine::Text> textLabel_;
    bool running_ = false;
};

}  // namespace ui
