/*
 * Scrolls a raw image's texture, scaled by frame time so that the pace does not depend on the
 * frame rate.
 */
#include "features/heroes/ui/UICompanionBG.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/UIFields.h"

namespace features::heroes::ui {

void UICompanionBG::LoadFields(const nlohmann::json& fields) { engine::UIFields::Read(fields, "speed", speed); }

void UICompanionBG::Start() { rawImage = gameObject() ? gameObject()->GetComponent<engine::RawImage>() : nullptr; }

void UICompanionBG::Update() {
    if (!rawImage) return;
    const float v = speed == 0.0f ? kDefaultSpeed : speed;
    const engine::Vector4 r = rawImage->uvRect();
    // At the default speed, a frame of 0.04 seconds lowers y by 0.001; width and height pass
    // through unchanged.
    rawImage->SetUvRect(engine::Vector4(0.0f, r.y - v * engine::Time::deltaTime(), r.z, r.w));
}

}  // namespace features::heroes::ui
