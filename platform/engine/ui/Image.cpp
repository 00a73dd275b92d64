/*
 * Clamps an image's fill and sizes its element from a sprite-size lookup shared by all images.
 */
#include "platform/engine/ui/Image.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIFields.h"

namespace engine {

void Image::SetFillAmount(float v) {
    // The negated test also catches NaN, for which v > 0 is false: NaN and -0.5 become 0, and 1.5
    // becomes 1 below.
    if (!(v > 0.0f)) v = 0.0f;
    if (v > 1.0f) v = 1.0f;
    fillAmount_ = v;
}

namespace {

Image::SpriteSizes& Sizes() {
    // Never deleted, so a lookup during static destruction still finds it.
    static auto* sizes = new Image::SpriteSizes();
    return *sizes;
}

}  // namespace

void Image::SetSpriteSizes(SpriteSizes sizes) { Sizes() = std::move(sizes); }

Vector2 Image::NativeSizeOf(const std::string& sprite) {
    if (Sizes()) {
        if (auto s = Sizes()(sprite)) return *s;
    }
    return Vector2(100.0f, 100.0f);
}

void Image::SetNativeSize() {
    auto go = gameObject();
    auto rect = go ? go->GetComponent<RectTransform>() : nullptr;
    if (rect) rect->SetSizeDelta(NativeSizeOf(sprite_));
}

void Image::LoadFields(const nlohmann::json& fields) {
    Graphic::LoadFields(fields);
    UIFields::Read(fields, "sprite", sprite_);
    // Loaded through a local so that the value passes the clamp.
    float fill = fillAmount_;
    UIFields::Read(fields, "fillAmount", fill);
    SetFillAmount(fill);
    UIFields::Read(fields, "preserveAspect", preserveAspect_);
}

}  // namespace engine
