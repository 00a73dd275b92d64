#pragma once

#include <memory>

#include "features/items/CommonRewardData.h"

namespace world {

class PickUpItem;

// Tells the kind of a map pick-up and turns it into the one shared display record. Every
// GetShowData refills that same record: a caller reads it before the next call, and fields a
// kind does not set keep the values of the call before. Main thread only.
class MapRandomRewardInstance {
public:
    static MapRandomRewardInstance& Instance();

    static features::CommonRewardType GetMapRandomRewardType(const PickUpItem& item);
    // A soldier, series or item row that is missing leaves the fields it would give as they were.
    const features::CommonRewardData& GetShowData(const PickUpItem& item);

    std::shared_ptr<features::CommonRewardData> showData = std::make_shared<features::CommonRewardData>();

private:
    MapRandomRewardInstance() = default;
};

}  // namespace world
