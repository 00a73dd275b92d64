#pragma once

#include <array>
#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Image;
}

namespace features::itemsui {

// The star row of the item detail panels: stars 1 .. n on, the rest off; the template lays them
// out. No data reads as 0; a text that is not a whole int32 throws before any star changes.
class StarRoot : public app::UIComponent {
public:
    StarRoot() = default;
    StarRoot(const StarRoot&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override {}

    std::array<std::shared_ptr<engine::Image>, 6> stars;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::itemsui
