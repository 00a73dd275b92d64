#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Component.h"

namespace engine {

// The root of a drawn interface tree. World-space canvases are drawn by a camera (any camera
// component); a disabled canvas draws nothing below it.
class Canvas : public Component {
public:
    enum class RenderMode : std::int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

    Canvas() { ExcludeFromFramePasses(); }
    Canvas(const Canvas&) = default;

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode m) { renderMode_ = m; }
    // The camera that draws the canvas; none while unset or once it is gone.
    std::shared_ptr<Component> worldCamera() const;
    void SetWorldCamera(const std::shared_ptr<Component>& camera) { worldCamera_ = camera; }
    std::int32_t sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(std::int32_t order) { sortingOrder_ = order; }
    // A nested canvas drawn by its own sorting order instead of its parent's.
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) { overrideSorting_ = on; }

    // Lays out every interface tree at once (the layout pass that otherwise runs each frame).
    static void ForceUpdateCanvases();

    // "renderMode" (0..2), "sortingOrder", "overrideSorting".
    void LoadFields(const nlohmann::json& fields) override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    std::weak_ptr<Component> worldCamera_;
    std::int32_t sortingOrder_ = 0;
    bool overrideSorting_ = false;
};

}  // namespace engine
