#pragma once

#include <cstdint>
#include <vector>

#include "ui/RecyclingScrollView.h"

namespace features::tasks {

// The tasks of the chapter on show (the store's ShowChapterNumber), in table order: a vertical
// recycling list of ChapterTaskItemNode. Each node copy gets its entrance (Create) with its pool
// index before it first shows its task. Any data it is shown with is ignored.
class ChapterTaskItemScrollView : public ui::RecyclingScrollView {
public:
    ChapterTaskItemScrollView() = default;
    ChapterTaskItemScrollView(const ChapterTaskItemScrollView&) = default;

    void OnShow(const core::BoxedValue& data) override;

    std::vector<std::int32_t> dataList;

protected:
    ContainerType Layout() const override { return ContainerType::Vertical; }
    std::int32_t ItemCount() const override { return static_cast<std::int32_t>(dataList.size()); }
    void BindNode(engine::GameObject& node, std::int32_t index) override;
    void OnDestroy() override;
};

}  // namespace features::tasks
