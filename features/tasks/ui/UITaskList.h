#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <variant>
#include <vector>

#include "app/ui/UIComponent.h"
#include "tables/task/Chapter_task.pb.h"
#include "tables/task/Npc_task.pb.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace features::tasks {

// The task list: four tabs over a list of section titles and entries (the running delegation
// tasks, the current chapter, the daily section without entries) and a detail pane for the chosen
// entry with its requirement lines, rewards and the trace button. It shows the stores as they were
// when the list or the pane was last built; it subscribes to nothing. Tracing a delegation task
// goes through TaskInstance.TrackTask; tracing the chapter closes the screen and asks the goto
// locator for each running, unfinished task of the chapter. A running task whose npcTaskId has no
// row is left out (the lookup logs it once); beyond kMaxDelegationEntries tasks the rest are left
// out with one log line. Server names are shown with markup neutralised. Main
// thread only; OnHide (also run by the destroy) drops the ten buttons' listeners.
class UITaskList : public app::UIComponent {
public:
    static constexpr const char* kName = "UITaskList";
    // The running delegation tasks a list shows at most; the server's list is not bounded.
    static constexpr int kMaxDelegationEntries = 100;

    enum class TaskType : std::int32_t { All = 0, Chapter = 1, Entrust = 2, Daily = 3 };
    // The row of an entry, kept as a copy: a delegation task's Npc_task row or the chapter's row.
    using Row = std::variant<std::monostate, ExcelToProtobuf::Npc_task, ExcelToProtobuf::Chapter_task>;

    UITaskList() = default;
    UITaskList(const UITaskList&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    TaskType NowTaskType() const { return nowTaskType; }
    void SetNowTaskType(TaskType value);
    void ShowTaskList();
    void CreateTaskTitle(TaskType type);
    void CreateTask(const Row& row);
    void BtnClickTask(std::size_t entry);
    void RefreshAll();
    void ShowNowChooseData();
    void ShowRewardItem(const std::shared_ptr<engine::GameObject>& cell, const google::protobuf::Message& reward);

    void OnButtonClick_mAllTaskBtn() { SetNowTaskType(TaskType::All); }
    void OnButtonClick_mChapterTaskBtn() { SetNowTaskType(TaskType::Chapter); }
    void OnButtonClick_mNpcTaskBtn() { SetNowTaskType(TaskType::Entrust); }
    void OnButtonClick_mDailyTaskBtn() { SetNowTaskType(TaskType::Daily); }
    void OnButtonClick_mDeliveryBtn();
    void OnButtonClick_mReturnBtn();
    void OnButtonClick_mBG1() {}
    void OnButtonClick_mButton() {}
    void OnButtonClick_mButton1() {}
    void OnButtonClick_mRefreshBtn() {}

    TaskType nowTaskType = TaskType::All;
    // The chosen entry's row (index into entries), or none.
    std::optional<std::size_t> NowChooseData;
    struct Entry {
        Row row;
        std::shared_ptr<engine::GameObject> go;
    };
    // One per listed row, in list order.
    std::vector<Entry> DicTaskGa;
    std::vector<std::shared_ptr<engine::GameObject>> list_ga_task;
    std::vector<std::shared_ptr<engine::GameObject>> list_ga;

    std::shared_ptr<engine::Button> mAllTaskBtn, mChapterTaskBtn, mNpcTaskBtn, mDailyTaskBtn;
    std::shared_ptr<engine::GameObject> mContent, mTaskAllTitle, mTaskAllNode, mTaskNeeds, mTaskNeed, mRewardItem;
    std::shared_ptr<engine::Text> mTitleRgiht, mDesc, mText;
    std::shared_ptr<engine::Button> mDeliveryBtn, mReturnBtn, mButton1, mRefreshBtn, mBG1, mButton;
    std::shared_ptr<engine::GameObject> mStarRoot, mTopResource;

protected:
    void OnDestroy() override { OnHide(); }

private:
    const Row* Chosen() const;
};

}  // namespace features::tasks
