/*
 * Ties a light image to an icon in Init, then recomputes its colour and texture offset on every
 * update.
 */
#include "ui/UISweepLight.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "ui/UIGetTexture.h"
#include "ui/UIKitHooks.h"

namespace ui {

void UISweepLight::Init(const std::shared_ptr<engine::Image>& icon, std::int32_t color, bool bg) {
    image_ = icon;
    Color = color;
    BG = bg;
    if (auto go = gameObject()) lightImage_ = go->GetComponent<engine::RawImage>();
    if (lightImage_) {
        if (auto holder = UIGetTexture::instance()) {
            if (auto tex = holder->GetTexture2D("beam_yellow")) lightImage_->SetTexture(*tex);
        }
    }
    Step();
}

void UISweepLight::Step() {
    auto icon = image_.lock();
    // Once the icon is gone, the light keeps its last look.
    if (!lightImage_ || !engine::Alive(icon)) return;
    // Background wins over grade: at icon alpha 0.8, grade 3 gives 0.6, but 0.44 on a background.
    const float k = BG ? 0.55f : (Color < 5 ? 0.75f : 1.0f);
    lightImage_->SetColor(engine::Color(1.0f, 1.0f, 1.0f, icon->color().a * k));
    const auto phases = UIKitHooks::Current().sweepLightPhases();
    lightImage_->SetUvRect(engine::Vector4(0.0f, BG ? phases.second : phases.first, 1.0f, 1.0f));
}

}  // namespace ui
