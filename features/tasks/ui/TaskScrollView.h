#pragma once

#include <cstdint>
#include <vector>

#include "ui/RecyclingScrollView.h"

namespace features::tasks {

// The list of the chapter task screen's task page (TaskItemNode nodes): no code fills its dataList, so a
// showing hides the template and shows nothing.
class TaskScrollView : public ui::RecyclingScrollView {
public:
    TaskScrollView() = default;
    TaskScrollView(const TaskScrollView&) = default;

    std::vector<std::int32_t> dataList;

protected:
    ContainerType Layout() const override { return ContainerType::Vertical; }
    std::int32_t ItemCount() const override { return static_cast<std::int32_t>(dataList.size()); }
};

}  // namespace features::tasks
