/*
 * Resolves the weakly held camera on request, reads the canvas fields and hands a forced layout to
 * LayoutRebuilder.
 */
#include "platform/engine/ui/Canvas.h"

#include "platform/engine/ui/LayoutRebuilder.h"

#include "platform/engine/ui/UIFields.h"

namespace engine {

std::shared_ptr<Component> Canvas::worldCamera() const {
    auto c = worldCamera_.lock();
    return Alive(c) ? c : nullptr;
}

void Canvas::LoadFields(const nlohmann::json& fields) {
    // Read gets an integer instead of the enum, so the mode travels through a local that starts at
    // its current value.
    auto mode = static_cast<std::int32_t>(renderMode_);
    UIFields::Read(fields, "renderMode", mode, 0, 2);
    renderMode_ = static_cast<RenderMode>(mode);
    UIFields::Read(fields, "sortingOrder", sortingOrder_);
    UIFields::Read(fields, "overrideSorting", overrideSorting_);
}

void Canvas::ForceUpdateCanvases() { LayoutRebuilder::RebuildAll(); }

}  // namespace engine
