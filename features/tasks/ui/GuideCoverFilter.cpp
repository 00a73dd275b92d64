/*
 * Both answers come from the guide overlay, held weakly; without a live one every point counts as
 * valid and there is no opening.
 */
#include "features/tasks/ui/GuideCoverFilter.h"

#include "features/tasks/ui/UIGuide.h"

namespace features::tasks {

bool GuideCoverFilter::IsRaycastLocationValid(const engine::Vector2& screenPoint) const {
    const auto guide = owner.lock();
    return !guide || !guide->IsAlive() || guide->CoverCatches(screenPoint);
}

std::optional<engine::Rect> GuideCoverFilter::Opening() const {
    const auto guide = owner.lock();
    return guide && guide->IsAlive() ? guide->GuidedRect() : std::nullopt;
}

}  // namespace features::tasks
