#pragma once

#include <array>
#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace features::tasks {

class ChapterTaskItemScrollView;
class ChapterTaskRewardScrollView;
class DailyTaskScrollView;
class TaskScrollView;

// The chapter task screen: one chapter (the store's ShowChapterNumber) with its claimed-task bar of
// ten segments, its task list, its own reward with the claim button and two arrows that page
// between chapter 1 and MaxChapterNumber. It always opens on the current chapter and redraws on
// ChapterTaskListRefresh (31077); when the reward pop-up of a chapter reward closes
// (GetRewardClose, 31050) and the store opens that chapter's tip, the screen closes itself. It
// sends ChapterTaskGetRewardReq (2302) and changes no store state but the shown chapter. Main
// thread only; OnHide (also run by the destroy) drops its listeners and subscriptions.
class UIChapterTask : public app::UIComponent {
public:
    static constexpr const char* kName = "UIChapterTask";

    UIChapterTask() = default;
    UIChapterTask(const UIChapterTask&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void ShowData();
    void GetRewardClose();

    void OnButtonClick_mTaskTabBtn() {}
    void OnButtonClick_mDailyTaskTabBtn() {}
    void OnButtonClick_mChapterTaskTabBtn() {}
    void OnButtonClick_mLeftBtn();
    void OnButtonClick_mRightBtn();
    void OnButtonClick_mConfimBtn();
    void OnButtonClick_mReturnBtn();

    std::shared_ptr<engine::Text> mDes2, mDes1;
    std::shared_ptr<engine::Image> mIcon, mWhite, mBG;
    std::shared_ptr<engine::Text> mTaskTabText, mDailyTaskTabText, mChapterTaskTabText;
    std::shared_ptr<engine::Button> mTaskTabBtn, mDailyTaskTabBtn, mChapterTaskTabBtn;
    std::shared_ptr<TaskScrollView> mTaskScrollView;
    std::shared_ptr<DailyTaskScrollView> mDailyTaskScrollView;
    std::shared_ptr<engine::Text> mRefreshTime, mCurrentActivityText;
    std::shared_ptr<ChapterTaskItemScrollView> mChapterTaskItemScrollView;
    std::shared_ptr<engine::Button> mRightBtn, mLeftBtn;
    std::shared_ptr<engine::Text> mPageTitle;
    // Segment i (1..10) at index i - 1.
    std::array<std::shared_ptr<engine::Image>, 10> mSliderImg;
    std::shared_ptr<engine::Text> mItemCount, mFinishText, mToBeCompletedText, mConfimText, mRewardTitle, mLeftTitle;
    std::shared_ptr<engine::Image> mCheckImg, mTownImg;
    std::shared_ptr<engine::Button> mConfimBtn;
    std::shared_ptr<ChapterTaskRewardScrollView> mChapterTaskRewardScrollView;
    std::shared_ptr<engine::GameObject> mTopResource;
    std::shared_ptr<engine::Text> mTitle;
    std::shared_ptr<engine::Button> mReturnBtn;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void FindLists();
    std::shared_ptr<engine::Transform> root_;
    bool shown_ = false;
};

}  // namespace features::tasks
