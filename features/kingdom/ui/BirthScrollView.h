#pragma once

#include <cstdint>
#include <vector>

#include "ui/RecyclingScrollView.h"

namespace features::kingdom {

// The candidate list of every kingdom of the Kingdom table, in the table's order, as a grid of
// numbered items; showing it chooses the middle kingdom and centres the list; a choice glides the
// list to its kingdom. No screen shows it yet. Main thread.
class BirthScrollView : public ui::RecyclingScrollView {
public:
    BirthScrollView() = default;
    BirthScrollView(const BirthScrollView&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override {}
    void ShowData();
    // The normalised position of item p of n: p / (n − 1), that divisor at least 1.
    static float PositionOf(std::size_t p, std::size_t n);

    std::vector<std::int32_t> dataList;

protected:
    ContainerType Layout() const override { return ContainerType::Grid; }
    std::int32_t ItemCount() const override { return static_cast<std::int32_t>(dataList.size()); }
    void BindNode(engine::GameObject& node, std::int32_t index) override;
    void PrepareNode(engine::GameObject& node) override;
    void OnDestroy() override;

private:
    engine::GameObject* fresh_ = nullptr;  // the row just made, numbered at its first show
};

}  // namespace features::kingdom
