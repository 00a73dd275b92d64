/*
 * Reveals a text one UTF-16 unit at a time: Init gives each unit a fade value, and every step
 * raises the fades and rebuilds the whole text with a colour tag per unit. Once all are full, the
 * component destroys itself and runs the callback.
 */
#include "ui/UITextFadeIn.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/Utf16.h"

namespace ui {
namespace {

int Byte(float v) {
    // Written as a negation so that NaN gives 0 too.
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<int>(v);
}

std::string Hex2(int v) {
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02X", v & 0xFF);
    return buf;
}

}  // namespace

void UITextFadeIn::Init(const std::string& str, const engine::Color& color, float wait_time,
                        std::function<void()> action) {
    if (auto go = gameObject()) textLabel_ = go->GetComponent<engine::Text>();
    str_color = Hex2(Byte(color.r * 255.0f)) + Hex2(Byte(color.g * 255.0f)) + Hex2(Byte(color.b * 255.0f));
    CallBack = std::move(action);
    dic.clear();
    const std::u16string units = platform::Utf16::FromUtf8(str);
    // The wait counts in fade steps, not seconds: 500 delays each unit by 2 seconds at 250 per
    // second.
    const float start = std::isfinite(wait_time) ? -wait_time : 0.0f;
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::u16string one(1, units[i]);
        // A surrogate pair stays whole in its first entry; the second is empty but keeps its place
        // in the timing.
        if (platform::Utf16::IsHighSurrogate(units[i]) && i + 1 < units.size()) one.push_back(units[i + 1]);
        const bool low = i > 0 && platform::Utf16::IsHighSurrogate(units[i - 1]) &&
                         !platform::Utf16::IsHighSurrogate(units[i]);
        dic[static_cast<int>(i)] = TextFade{low ? std::string() : platform::Utf16::ToUtf8(one), start};
    }
    time = 0.0f;
    running_ = true;
    Step(engine::Time::deltaTime());
}

void UITextFadeIn::Update() {
    if (running_) Step(engine::Time::deltaTime());
}

void UITextFadeIn::Step(float dt) {
    // Unit 29 starts after half a second.
    time += dt * 58.0f;
    std::string text;
    // An empty string stays done and finishes in the first step.
    bool done = true;
    for (auto& [k, f] : dic) {
        if (time >= static_cast<float>(k)) f.fade += dt * 250.0f;
        text += "<color=#" + str_color + Hex2(Byte(f.fade)) + ">" + f.str + "</color>";
        if (f.fade < 255.0f) done = false;
    }
    if (textLabel_) textLabel_->SetText(text);
    if (!done) return;
    running_ = false;
    auto action = std::move(CallBack);
    CallBack = nullptr;
    engine::EngineObject::Destroy(std::static_pointer_cast<engine::EngineObject>(shared_from_this()));
    if (action) action();
}

}  // namespace ui
