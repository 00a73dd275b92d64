/*
 * Fills one list row and reports taps on it. The owning list sets the row's kind with SetGroup,
 * runs OnStart to find the button and text, then calls OnShow with an index, again whenever the
 * row is reused for another item. OnShow hands the index to UpdateItem, which stores it and picks
 * the label; a tap publishes that stored index.
 */
#include "ui/CMD_ScrollView_Node.h"

#include <exception>
#include <limits>

#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFind.h"
#include "ui/UIGM.h"

namespace ui {
namespace {

// A value that does not convert becomes -1, which UpdateItem shows as an empty label; a number out
// of range is held at the int32 limit instead of wrapping round to a valid index.
std::int32_t IndexOf(const core::BoxedValue& data) {
    try {
        const std::int64_t v = data.ToLong();
        if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
        if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(v);
    } catch (const std::exception&) {
        return -1;
    }
}

}  // namespace

void CMD_ScrollView_Node::OnStart() {
    mButton = UIFind::Get<engine::Button>(transform(), "mButton");
    mTEXT = UIFind::Get<engine::Text>(transform(), "mButton/mTEXT");
}

void CMD_ScrollView_Node::OnShow(const core::BoxedValue& data) {
    if (mButton) {
        // OnShow runs again on a reused row; without this, one tap would publish once per past
        // binding.
        mButton->onClick.RemoveAllListeners();
        // The row holds the button and the button holds the listener, so a shared pointer here
        // would form a cycle and keep the row alive.
        std::weak_ptr<CMD_ScrollView_Node> self = std::static_pointer_cast<CMD_ScrollView_Node>(shared_from_this());
        mButton->onClick.AddListener([self] {
            if (auto s = self.lock()) s->OnButtonClick_mButton();
        }, GetLifeToken());
    }
    UpdateItem(IndexOf(data));
}

void CMD_ScrollView_Node::UpdateItem(std::int32_t index) {
    curIndex = index;
    std::string label;
    if (index >= 0) {
        const auto i = static_cast<std::size_t>(index);
        if (isGroupNode) {
            const auto& groups = UIGM::GMGroupList();
            if (groups && i < groups->size()) label = (*groups)[i];
        } else if (const auto* commands = UIGM::CurrentGroupCommands(); commands && i < commands->size()) {
            label = (*commands)[i].showDesc;
        }
    }
    if (mTEXT) mTEXT->SetText(label);
    if (auto t = transform()) t->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
}

void CMD_ScrollView_Node::OnButtonClick_mButton() {
    core::EventManager::Instance().Publish<std::int32_t>(
        isGroupNode ? core::GM_Group_Select : core::GM_Command_Select, curIndex);
}

void CMD_ScrollView_Node::OnHide() {
    if (mButton) mButton->onClick.RemoveAllListeners();
}

}  // namespace ui
