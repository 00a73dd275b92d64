#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"
#include "ui/RecyclingScrollView.h"

namespace features::heroes::ui {

// The column of hero portraits on the hero screen: one column of recycled nodes over the store's
// heroes in their order. Showing it rebuilds the nodes and chooses the chief hero (HeroList_Choose).
// Main thread only.
class NewHeroListScrollView : public ::ui::RecyclingScrollView {
public:
    NewHeroListScrollView() = default;
    NewHeroListScrollView(const NewHeroListScrollView&) = default;

    void OnShow(const core::BoxedValue& data) override;

    std::vector<std::int32_t> dataList;

protected:
    ContainerType Layout() const override { return ContainerType::Grid; }
    std::int32_t ItemCount() const override;
};

}  // namespace features::heroes::ui
