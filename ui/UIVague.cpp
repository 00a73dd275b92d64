/*
 * Builds one blur material for its object in Start and then fades that same material frame by
 * frame in Update. The current blur lives in size_, apart from the public Size, which is read in
 * Start alone, so changing Size later has no effect.
 */
#include "ui/UIVague.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Material.h"
#include "platform/engine/ui/Shader.h"

namespace ui {

void UIVague::Start() {
    material_ = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/UI_BGBlur"));
    material_->SetRenderQueue(3000);
    if (auto go = gameObject()) {
        auto image = go->GetComponent<engine::Image>();
        if (!image) image = go->AddComponent<engine::Image>();
        image->SetMaterial(material_);
        image->SetRaycastTarget(false);
    }
    size_ = Size;
    material_->SetFloat("_Size", Size);
    material_->SetColor("_Color", engine::Color(0.7490196f, 0.7490196f, 0.7490196f, 1.0f));
}

void UIVague::Update() {
    // size_ doubles as the end mark: once it is zero or less the material is left alone. From 4
    // that takes about 0.4 seconds, while the tint needs about 0.25 to climb from 0.749 to its cap
    // of 1.
    if (!IsHide || !(size_ > 0.0f) || !material_) return;
    const float dt = engine::Time::deltaTime();
    size_ -= 10.0f * dt;
    material_->SetFloat("_Size", size_);
    engine::Color c = material_->GetColor("_Color");
    c = engine::Color(std::min(1.0f, c.r + dt), std::min(1.0f, c.g + dt), std::min(1.0f, c.b + dt),
                      std::min(1.0f, c.a + dt));
    material_->SetColor("_Color", c);
}

}  // namespace ui
