#pragma once

#include <memory>

#include "platform/engine/Component.h"

namespace engine {
class Material;
}

namespace ui {

// A blurred, grey-tinted backdrop behind a pop-up. On its first frame it puts an image with the
// blur material on its object; once asked to hide it clears the blur (10 units per second) and
// lifts the tint to white (one unit per second per channel). Clearing is not undone.
class UIVague : public engine::Component {
public:
    UIVague() = default;
    UIVague(const UIVague&) = default;

    float Size = 4.0f;
    bool IsHide = false;

    void Hide() { IsHide = true; }
    float size() const { return size_; }
    const std::shared_ptr<engine::Material>& material() const { return material_; }

protected:
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<engine::Material> material_;
    float size_ = 0.0f;
};

}  // namespace ui
