#include "platform/engine/ui/RectTransform.h"

#include "platform/engine/Transform.h"
#include "platform/engine/ui/UIFields.h"

namespace engine {

Vector2 RectTransform::anchoredPosition() const {
    auto t = transform();
    if (!t) return Vector2();
    auto p = t->localPosition();
    return Vector2(p.x, p.y);
}

void RectTransform::SetAnchoredPosition(const Vector2& p) {
    auto t = transform();
    if (!t) return;
    auto old = t->localPosition();
    t->SetLocalPosition(Vector3(p.x, p.y, old.z));
}

void RectTransform::LoadFields(const nlohmann::json& fields) {
    UIFields::Read(fields, "size", size_);
    UIFields::Read(fields, "pivot", pivot_);
}

}  // namespace engine
