#pragma once

#include "platform/engine/Component.h"

namespace engine {

// Fades and locks a whole interface subtree.
class CanvasGroup : public Component {
public:
    CanvasGroup() { ExcludeFromFramePasses(); }
    CanvasGroup(const CanvasGroup&) = default;

    // 0..1; values outside are clamped, NaN reads as 0.
    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }

    // "alpha", "interactable", "blocksRaycasts".
    void LoadFields(const nlohmann::json& fields) override;

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

}  // namespace engine
