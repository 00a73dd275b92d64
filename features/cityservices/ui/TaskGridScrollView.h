#pragma once

#include <cstdint>
#include <vector>

#include "protocol/city.pb.h"
#include "ui/RecyclingScrollView.h"

namespace features::cityservices {

// The city's task order list: a vertical recycling list over a copy of the task store's orders,
// taken at each show in the store's order. It holds the rows in view and one more (at most the
// number of orders), its content is sized for every order, and a cell moved by scrolling shows its
// new order at once. After a show that made cells it publishes TaskChoose (31076) with the first
// order's id. Main thread only.
class TaskGridScrollView : public ui::RecyclingScrollView {
public:
    TaskGridScrollView() = default;
    TaskGridScrollView(const TaskGridScrollView&) = default;

    // The data is not read: the orders come from TaskInstance::DicTask.
    void OnShow(const core::BoxedValue& data) override;

    std::vector<msg::city::SingleTask> dataList;

protected:
    ContainerType Layout() const override { return ContainerType::Vertical; }
    std::int32_t ItemCount() const override;
    void BindNode(engine::GameObject& node, std::int32_t index) override;

private:
    bool filling_ = false;
};

}  // namespace features::cityservices
