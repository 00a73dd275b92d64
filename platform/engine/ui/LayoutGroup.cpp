#include "platform/engine/ui/LayoutGroup.h"

#include <cmath>

#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/UIFields.h"
#include "platform/runtime/Exceptions.h"

namespace engine {
namespace {

std::int32_t Whole(float v) {
    if (!(std::fabs(v) <= 1.0e6f) || v != std::floor(v)) throw platform::FormatException("padding is not whole numbers");
    return static_cast<std::int32_t>(v);
}

}  // namespace

void LayoutGroup::SetLayout() {
    auto go = gameObject();
    if (!go) return;
    auto own = go->GetComponent<RectTransform>();
    if (!own) return;
    if (auto fitter = go->GetComponent<ContentSizeFitter>(); fitter && fitter->enabled()) fitter->SetLayout();
    Arrange(*own);
}

void LayoutGroup::Place(const RectTransform& own, RectTransform& child, float x, float y) {
    const Rect pr = own.rect();
    child.SetAnchorMin(Vector2(0.0f, 1.0f));
    child.SetAnchorMax(Vector2(0.0f, 1.0f));
    const Vector2 cs = child.size();
    auto t = child.transform();
    if (!t) return;
    const float lx = pr.x + x + child.pivot().x * cs.x;
    const float ly = pr.y + pr.height - y - (1.0f - child.pivot().y) * cs.y;
    t->SetLocalPosition(Vector3(lx, ly, t->localPosition().z));
}

void LayoutGroup::LoadFields(const nlohmann::json& fields) {
    Vector4 pad(static_cast<float>(padding.left), static_cast<float>(padding.right), static_cast<float>(padding.top),
                static_cast<float>(padding.bottom));
    UIFields::Read(fields, "padding", pad);
    padding = RectOffset{Whole(pad.x), Whole(pad.y), Whole(pad.z), Whole(pad.w)};
    UIFields::Read(fields, "childAlignment", childAlignment, 0, 8);
}

}  // namespace engine
