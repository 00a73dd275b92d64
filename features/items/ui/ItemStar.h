#pragma once

#include <array>
#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Image;
}

namespace features::itemsui {

// The star row of an item cell ("mItemStar"): shows the first n of six stars, 22 × 22 each, laid
// out 20 apart and centred on the row's origin. The data's text form is n; a text that is not a
// whole int32 throws after the sizes are set, before any star moves. Main thread only.
class ItemStar : public app::UIComponent {
public:
    ItemStar() = default;
    ItemStar(const ItemStar&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override {}

    // Star k is stars[k - 1]; bound at "mStar1" .. "mStar6".
    std::array<std::shared_ptr<engine::Image>, 6> stars;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::itemsui
