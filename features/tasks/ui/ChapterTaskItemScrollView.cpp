/*
 * Collects the ids of the shown chapter's tasks and binds them to recycled nodes. OnShow rebuilds
 * dataList and calls Fill; ItemCount and BindNode then read that list, so it must be complete
 * before Fill.
 */
#include "features/tasks/ui/ChapterTaskItemScrollView.h"

#include "app/tables/TableRows.h"
#include "features/tasks/ChapterTaskInstance.h"
#include "features/tasks/ui/ChapterTaskItemNode.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/ScrollRect.h"
#include "tables/task/Chapter_task.pb.h"

namespace features::tasks {

void ChapterTaskItemScrollView::OnShow(const core::BoxedValue&) {
    dataList.clear();
    const std::int32_t chapter = ChapterTaskInstance::Instance().ShowChapterNumber;
    if (const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Chapter_task>()) {
        for (std::size_t i = 0; i < table.Count(); ++i) {
            const auto& row = table.RowAt(i);
            // Rows with order 0 are left out: of three rows in the chapter with orders 1, 0 and 2,
            // two are listed.
            if (row.chapter() == chapter && row.order() != 0) dataList.push_back(table.KeyAt(i));
        }
    }
    Fill();
}

void ChapterTaskItemScrollView::BindNode(engine::GameObject& node, std::int32_t index) {
    // The signed test comes first, since a negative index cast to size_t would become a huge
    // value.
    if (index < 0 || static_cast<std::size_t>(index) >= dataList.size()) return;
    auto part = node.GetComponent<ChapterTaskItemNode>();
    if (!part) return;
    // A new copy shows its entrance once, with its place in the pool; moved copies only re-show.
    if (!part->created) part->Create(index);
    part->OnShow(core::BoxedValue::From<std::int32_t>(dataList[static_cast<std::size_t>(index)]));
}

void ChapterTaskItemScrollView::OnDestroy() {
    // The scroll listeners go before the base class tears down, while scroll_ can still be used.
    if (scroll_) scroll_->onValueChanged.RemoveAllListeners();
    RecyclingScrollView::OnDestroy();
}

}  // namespace features::tasks
