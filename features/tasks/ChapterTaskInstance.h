#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <tsl/ordered_map.h>

#include "tables/task/Chapter_task.pb.h"

namespace google::protobuf {
class Message;
}

namespace features {

// The chapter tasks: tasks under way with their progress, finished tasks with their claimed flag,
// and the current, shown and highest chapter. Follows ChapterTaskListNtf (2301, which also carries
// the delegation lists on to TaskInstance) and the claim answers (2303); announces changes as
// ChapterTaskListRefresh (31077) and shows a chapter's tip once per player and chapter.
//
// "Table order" is the stored row order of Table_Chapter_task. The maps take a notice's entries by
// ascending task id. Main thread only. A reset (StateRegistry) drops the store, also from a
// subscriber of its own event: the running handler finishes on the old store.
class ChapterTaskInstance : public std::enable_shared_from_this<ChapterTaskInstance> {
public:
    using MessagePtr = std::shared_ptr<google::protobuf::Message>;

    static constexpr const char* kTipScreen = "UIChapterTip";

    // What the store reaches above it. Defaults: nothing.
    struct Hooks {
        // The goto locator drops the task it leads to (GotoInstance.Clear).
        std::function<void()> gotoClear;
        Hooks();
    };

    static ChapterTaskInstance& Instance();
    ChapterTaskInstance(const ChapterTaskInstance&) = delete;
    ChapterTaskInstance& operator=(const ChapterTaskInstance&) = delete;

    tsl::ordered_map<std::int32_t, std::int64_t> RunTasks;
    tsl::ordered_map<std::int32_t, bool> FinishTasks;
    std::int32_t NowChapterNumber = 0;
    std::int32_t ShowChapterNumber = 0;
    std::int32_t MaxChapterNumber = 0;
    bool NowTaskIsChapter = false;

    // Registers the handlers of 2301 and 2303; again and again they stay registered once.
    void Init();

    // Every task row of the chapter is claimed (true for a chapter without task rows).
    bool CheckChapterFinish(std::int32_t chapter) const;
    // (claimed task rows, task rows) of the chapter.
    std::array<std::int32_t, 2> GetChapterProgress(std::int32_t chapter) const;
    // The Id of the chapter's chapter row (Order 0); 0 without one.
    std::int32_t GetChapterID(std::int32_t chapter) const;
    // The row's localised Desc with {0} {1} {2} filled by its Type; empty for an id without a row.
    std::string GetChapterDesc(const ExcelToProtobuf::Chapter_task& row) const;
    std::string GetChapterDesc(std::int32_t id) const;
    // Opens the chapter's tip the first time it is asked for this player and chapter; true then.
    bool CheckChapterTip(std::int32_t chapter);

    Hooks& hooks() { return hooks_; }

    // Fills the global state's store initialiser with this store.
    static void InstallHooks();

private:
    ChapterTaskInstance() = default;

    void OnChapterTaskListNtf(const MessagePtr& message);
    void OnChapterTaskGetRewardAck(const MessagePtr& message);
    // Adds the chapter row with false when every task of the chapter is claimed and it is absent.
    void MarkChapterWaiting(std::int32_t chapter);

    Hooks hooks_;
};

}  // namespace features
