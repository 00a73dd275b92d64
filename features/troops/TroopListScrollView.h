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

// The troop slots on the left of the troop screen, a grid of recycled TroopListNode: one a slot up
// to the most troops any player level opens (slot 1 the main troop), set again by each show.
// Main thread only.
class TroopListScrollView : public ::ui::RecyclingScrollView {
public:
    TroopListScrollView() = default;
    TroopListScrollView(const TroopListScrollView&) = default;

    // More slots than any list shows; a table asking for more is cut here.
    static constexpr std::int32_t kMaxSlots = 16;

    void OnShow(const core::BoxedValue& data) override;
    // The number of slots the list shows, 1 to kMaxSlots.
    static std::int32_t SlotCount();

    std::vector<std::int32_t> dataList;

protected:
    ContainerType Layout() const override { return ContainerType::Grid; }
    std::int32_t ItemCount() const override { return static_cast<std::int32_t>(dataList.size()); }
};

}  // namespace features::troops
