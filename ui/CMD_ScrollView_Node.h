#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace ui {

// One row of the GM console's lists: the group name or the command text at its index, read from
// its own list with a bounds check (an index past the end shows nothing). A tap publishes the
// row's index as GM_Group_Select or GM_Command_Select.
class CMD_ScrollView_Node : public app::UIComponent {
public:
    CMD_ScrollView_Node() = default;
    CMD_ScrollView_Node(const CMD_ScrollView_Node&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void OnButtonClick_mButton();
    void SetGroup(bool group) { isGroupNode = group; }
    void UpdateItem(std::int32_t index);

    std::shared_ptr<engine::Button> mButton;
    std::shared_ptr<engine::Text> mTEXT;
    std::int32_t curIndex = 0;
    bool isGroupNode = false;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace ui
