#pragma once

#include <cstdint>
#include <vector>

#include "ui/RecyclingScrollView.h"

namespace ui {

// The reference list of the recycling list: vertical, over TipNode, each node given its index.
// Nothing in the client fills its data list.
class TipScrollView : public RecyclingScrollView {
public:
    TipScrollView() = default;
    TipScrollView(const TipScrollView&) = default;

    std::vector<std::int32_t> dataList;

protected:
    ContainerType Layout() const override { return ContainerType::Vertical; }
    std::int32_t ItemCount() const override {
        return dataList.size() > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX
                                                                     : static_cast<std::int32_t>(dataList.size());
    }
};

}  // namespace ui
