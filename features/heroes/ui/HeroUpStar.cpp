/*
 * Scrolls the image's uv rectangle by frame time. Start looks the image up once, and Update works
 * on that stored handle, writing the whole rectangle back.
 */
#include "features/heroes/ui/HeroUpStar.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/RawImage.h"

namespace features::heroes::ui {

void HeroUpStar::Start() { rawImage = gameObject() ? gameObject()->GetComponent<engine::RawImage>() : nullptr; }

void HeroUpStar::Update() {
    if (!rawImage) return;
    engine::Vector4 r = rawImage->uvRect();
    r.x -= engine::Time::deltaTime();
    if (r.x >= 10.0f) r.x = 0.0f;
    rawImage->SetUvRect(r);
}

}  // namespace features::heroes::ui
