/*
 * Copies the task store's orders at each show, fills the list with cells that play their entrance,
 * and then announces the first order as chosen; cells bound later by scrolling appear at once.
 */
#include "features/cityservices/ui/TaskGridScrollView.h"

#include <limits>
#include <memory>

#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/cityservices/ui/TaskNode.h"
#include "features/tasks/TaskInstance.h"
#include "platform/engine/GameObject.h"

namespace features::cityservices {

void TaskGridScrollView::OnShow(const core::BoxedValue&) {
    dataList.clear();
    for (const auto& [id, task] : TaskInstance::Instance().DicTask) dataList.push_back(task);
    filling_ = true;
    Fill();
    filling_ = false;
    // Comes after the fill because the cells subscribe to TaskChoose while being shown; published
    // earlier, the event would miss new cells and the first order would get no highlight.
    if (!nodeList.empty() && !dataList.empty()) {
        core::EventManager::Instance().Publish<std::int64_t>(core::TaskChoose, dataList.front().taskid());
    }
}

std::int32_t TaskGridScrollView::ItemCount() const {
    const auto n = dataList.size();
    return n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) ? std::numeric_limits<std::int32_t>::max()
                                                                                  : static_cast<std::int32_t>(n);
}

void TaskGridScrollView::BindNode(engine::GameObject& node, std::int32_t index) {
    auto cell = node.GetComponent<TaskNode>();
    if (!cell || index < 0 || static_cast<std::size_t>(index) >= dataList.size()) return;
    // The cell receives its own copy of the order, so it does not depend on dataList, which the
    // next show clears.
    cell->OnShow(core::BoxedValue::From(std::make_shared<msg::city::SingleTask>(dataList[static_cast<std::size_t>(index)])));
    if (filling_) {
        cell->ShowCreat(index);
    } else {
        cell->ShowAtOnce();
    }
}

}  // namespace features::cityservices
