#pragma once

#include <memory>

#include "platform/engine/ui/RaycastFilter.h"

namespace features::tasks {

class UIGuide;

// The guide overlay's dark layer lets touches through where the overlay says (UIGuide::CoverCatches);
// with its overlay gone it catches as any layer does.
class GuideCoverFilter : public engine::RaycastFilter {
public:
    GuideCoverFilter() = default;
    GuideCoverFilter(const GuideCoverFilter&) = default;

    bool IsRaycastLocationValid(const engine::Vector2& screenPoint) const override;
    std::optional<engine::Rect> Opening() const override;

    std::weak_ptr<const UIGuide> owner;
};

}  // namespace features::tasks
