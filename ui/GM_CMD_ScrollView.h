#pragma once

#include "ui/RecyclingScrollView.h"

namespace ui {

// The GM console's command list: the commands of the current group, read afresh at each fill.
class GM_CMD_ScrollView : public RecyclingScrollView {
public:
    GM_CMD_ScrollView() = default;
    GM_CMD_ScrollView(const GM_CMD_ScrollView&) = default;

protected:
    ContainerType Layout() const override { return ContainerType::Vertical; }
    std::int32_t ItemCount() const override;
    void PrepareNode(engine::GameObject& node) override;
};

}  // namespace ui
