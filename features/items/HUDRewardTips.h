#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "features/items/CommonRewardData.h"
#include "platform/runtime/Object.h"

namespace features {

// Where a gain batch comes from. Standby is the idle state of the gain-tip widget; no producer
// sends ChapterTask.
enum class GetResFormType : std::int32_t {
    Standby = 0,
    ChapterTask = 1,
    MapReward = 2,  // bag, currency and map pick-up gains
    Fight = 3,      // battle and kill rewards
};

// The one argument of the game event HUDRewardTips (31071), published as
// std::shared_ptr<HUDRewardTips> and only with at least one row. The producer makes a new batch
// each time; subscribers read it and may keep rows, never change them.
class HUDRewardTips : public platform::Object {
public:
    GetResFormType resFormType = GetResFormType::Standby;
    std::vector<std::shared_ptr<CommonRewardData>> rewards;  // display order
};

}  // namespace features
