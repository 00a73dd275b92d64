#pragma once

#include <cstdint>

namespace features::tasks {

// One reward of a chapter task row, as its grid shows it.
struct ChapterTaskRewardItemData {
    std::int32_t id = 0;  // item config id
    std::int32_t count = 0;
};

}  // namespace features::tasks
