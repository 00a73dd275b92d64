#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"
#include "features/tasks/ui/ChapterTaskRewardItemData.h"
#include "google/protobuf/repeated_ptr_field.h"
#include "tables/task/Chapter_task.pb.h"

namespace engine {
class GameObject;
class GridLayoutGroup;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace features::tasks {

// The reward cells of a chapter task row: a grid of copies of its template cell, set up on its
// first showing. Each showing destroys the cells of the one before; the pool is the visible columns
// times the visible rows plus one, at most the number of rewards. The class-wide Index (entrance
// delay step) and geted (claimed) are set by the caller right before a showing, which reads them
// at once. A viewport smaller than a cell counts as one cell wide and high. Main thread only.
class ChapterTaskRewardScrollView : public app::UIComponent {
public:
    using RewardList = google::protobuf::RepeatedPtrField<ExcelToProtobuf::JSON_Chapter_task_Reward>;

    ChapterTaskRewardScrollView() = default;
    ChapterTaskRewardScrollView(const ChapterTaskRewardScrollView&) = default;

    static std::int32_t& Index();
    static bool& geted();
    static void Create(std::int32_t index) { Index() = index; }
    static void Geted(bool get) { geted() = get; }

    void OnStart() override {}
    void _OnStart();
    // Shows nothing: the grid is shown with a reward list through Show.
    void OnShow(const core::BoxedValue& data) override;
    void Show(const RewardList& rewards);
    void OnHide() override {}

    std::vector<ChapterTaskRewardItemData> dataList;
    std::vector<std::shared_ptr<engine::GameObject>> nodeList;
    std::vector<std::shared_ptr<engine::GameObject>> cacheObjs;
    std::int32_t xVisibleCount = 0;
    std::int32_t yVisibleCount = 0;
    std::int32_t rowCount = 0;
    std::int32_t currRow = 0;

    const std::shared_ptr<engine::GameObject>& nodeTemplate() const { return template_; }
    const std::shared_ptr<engine::RectTransform>& content() const { return content_; }

protected:
    void OnDestroy() override;

private:
    void DestroyNodes();
    std::shared_ptr<engine::GameObject> template_;
    std::shared_ptr<engine::RectTransform> content_;
    std::shared_ptr<engine::GridLayoutGroup> grid_;
    std::shared_ptr<engine::ScrollRect> scroll_;
};

}  // namespace features::tasks
