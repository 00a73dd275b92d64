#pragma once

#include <string>

#include "platform/engine/ui/Graphic.h"

namespace engine {

// An image element: the name of its sprite (none: a plain rectangle) and how much of it is filled.
class Image : public Graphic {
public:
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }
    // 0..1; values outside are clamped, NaN reads as 0.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }

    // Graphic's fields and "sprite", "fillAmount", "preserveAspect".
    void LoadFields(const nlohmann::json& fields) override;

private:
    std::string sprite_;
    float fillAmount_ = 1.0f;
    bool preserveAspect_ = false;
};

}  // namespace engine
