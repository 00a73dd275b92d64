/*
 * Stores a subtree's fade and touch flags, with alpha kept in range by SetAlpha.
 */
#include "platform/engine/ui/CanvasGroup.h"

#include "platform/engine/ui/UIFields.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) {
    // The negated test also catches NaN, which fails any comparison with >.
    if (!(a > 0.0f)) a = 0.0f;
    if (a > 1.0f) a = 1.0f;
    alpha_ = a;
}

void CanvasGroup::LoadFields(const nlohmann::json& fields) {
    float a = alpha_;
    UIFields::Read(fields, "alpha", a);
    // Goes through the setter so that a loaded alpha is clamped too.
    SetAlpha(a);
    UIFields::Read(fields, "interactable", interactable_);
    UIFields::Read(fields, "blocksRaycasts", blocksRaycasts_);
}

}  // namespace engine
