#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Vector2.h"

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

    // Sizes the element to its sprite's own size (an unknown sprite: 100 x 100).
    void SetNativeSize();
    // The sprite sizes known to the engine; none means no size is known.
    using SpriteSizes = std::function<std::optional<Vector2>(const std::string& sprite)>;
    static void SetSpriteSizes(SpriteSizes sizes);
    static Vector2 NativeSizeOf(const std::string& sprite);

    // Graphic's fields and "sprite", "fillAmount", "preserveAspect".
    void LoadFields(const nlohmann::json& fields) override;

private:
    std::string sprite_;
    float fillAmount_ = 1.0f;
    bool preserveAspect_ = false;
};

}  // namespace engine
