#pragma once

#include "ui/RecyclingScrollView.h"

namespace features::tasks {

// The list of the unused chapter panel: the 29 placeholder indices 0 to 28, whatever it is shown with.
class ChapterTaskScrollView : public ui::RecyclingScrollView {
public:
    static constexpr std::int32_t kPlaceholders = 29;

    ChapterTaskScrollView() = default;
    ChapterTaskScrollView(const ChapterTaskScrollView&) = default;

protected:
    ContainerType Layout() const override { return ContainerType::Vertical; }
    std::int32_t ItemCount() const override { return kPlaceholders; }
};

}  // namespace features::tasks
