#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"
#include "ui/RecyclingScrollView.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace features::troops {

// The troop slots on the left of the troop screen, a grid of recycled TroopListNode. Its data is
// one entry, set again by each show, so one node: the main troop. Main thread only.
class TroopListScrollView : public ::ui::RecyclingScrollView {
public:
    TroopListScrollView() = default;
    TroopListScrollView(const TroopListScrollView&) = default;

    void OnShow(const core::BoxedValue& data) override;

    std::vector<std::int32_t> dataList;

protected:
    ContainerType Layout() const override { return ContainerType::Grid; }
    std::int32_t ItemCount() const override { return static_cast<std::int32_t>(dataList.size()); }
};

}  // namespace features::troops
