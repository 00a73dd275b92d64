#include "platform/engine/ui/Image.h"

#include "platform/engine/ui/UIFields.h"

namespace engine {

void Image::SetFillAmount(float v) {
    if (!(v > 0.0f)) v = 0.0f;
    if (v > 1.0f) v = 1.0f;
    fillAmount_ = v;
}

void Image::LoadFields(const nlohmann::json& fields) {
    Graphic::LoadFields(fields);
    UIFields::Read(fields, "sprite", sprite_);
    float fill = fillAmount_;
    UIFields::Read(fields, "fillAmount", fill);
    SetFillAmount(fill);
    UIFields::Read(fields, "preserveAspect", preserveAspect_);
}

}  // namespace engine
