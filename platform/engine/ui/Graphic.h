#pragma once

#include <memory>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/ui/Material.h"

namespace engine {

// What every drawn element has: a colour (white by default), a material (none: the default one)
// and whether it catches touches.
class Graphic : public Component {
public:
    Graphic() { ExcludeFromFramePasses(); }
    Graphic(const Graphic&) = default;

    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    const std::shared_ptr<Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    // "color": [r, g, b(, a)], "raycastTarget": bool.
    void LoadFields(const nlohmann::json& fields) override;

private:
    Color color_ = Color::white();
    std::shared_ptr<Material> material_;
    bool raycastTarget_ = true;
};

}  // namespace engine
