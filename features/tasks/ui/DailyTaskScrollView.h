#pragma once

#include <cstdint>
#include <vector>

#include "ui/RecyclingScrollView.h"

namespace features::tasks {

// The list of the chapter task screen's daily task page (DailyTaskItemNode nodes): no code fills its dataList, so a
// showing hides the template and shows nothing.
class DailyTaskScrollView : public ui::RecyclingScrollView {
public:
    DailyTaskScrollView() = default;
    DailyTaskScrollView(const DailyTaskScrollView&) = default;

    std::vector<std::int32_t> dataList;

protected:
    ContainerType Layout() const override { return ContainerType::Horizontal; }
    std::int32_t ItemCount() const override { return static_cast<std::int32_t>(dataList.size()); }
};

}  // namespace features::tasks
