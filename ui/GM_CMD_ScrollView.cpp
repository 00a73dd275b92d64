/*
 * Feeds the command list with the size of the current group and marks its rows as command rows;
 * with no current group the list is empty.
 */
#include "ui/GM_CMD_ScrollView.h"

#include "platform/engine/GameObject.h"
#include "ui/CMD_ScrollView_Node.h"
#include "ui/UIGM.h"

namespace ui {

std::int32_t GM_CMD_ScrollView::ItemCount() const {
    const auto* commands = UIGM::CurrentGroupCommands();
    if (!commands) return 0;
    return commands->size() > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX
                                                                  : static_cast<std::int32_t>(commands->size());
}

void GM_CMD_ScrollView::PrepareNode(engine::GameObject& node) {
    // Has to be set before the row's first OnShow, which uses the flag to choose its list.
    if (auto row = node.GetComponent<CMD_ScrollView_Node>()) row->SetGroup(false);
}

}  // namespace ui
