/*
 * Fixes the shape of the picker's grid and takes its length from the store, leaving the recycling
 * to the base class.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "features/heroes/TroopInstance.h"
#include "features/heroes/ui/HeroMainPage.h"
#include "ui/RecyclingScrollView.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace features::heroes::ui {

// The grid of the picker: 3 columns and 4 visible rows of recycled cards.
class SelectPartnerScrollView : public ::ui::RecyclingScrollView {
public:
    static constexpr std::int32_t kColumns = 3;
    static constexpr std::int32_t kRows = 4;

    SelectPartnerScrollView() = default;
    SelectPartnerScrollView(const SelectPartnerScrollView&) = default;

    void OnShow(const core::BoxedValue& data) override;

    // Positions 0 to n - 1 in the store's hero map, rebuilt on each show; a position is what a
    // card expects as its data.
    std::vector<std::int32_t> dataList;

protected:
    ContainerType Layout() const override { return ContainerType::Grid; }
    std::int32_t ItemCount() const override;
};

}  // namespace features::heroes::ui
