/*
 * Draws one chapter's progress, tasks and reward from the chapter task store and turns taps into
 * paging, a claim request or closing. OnStart caches the widgets and sets the fixed texts, OnShow
 * wires the buttons, subscribes and draws, and OnHide undoes the wiring and subscriptions.
 * ShowData is the single drawing path: it reads the store afresh each time, and paging reaches it
 * by changing the shown chapter and publishing the refresh event. Most widget uses are guarded, so
 * a template lacking one of those elements simply shows less.
 */
#include "features/tasks/ui/UIChapterTask.h"

#include <string>

#include "app/state/MessageSender.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/tasks/ChapterTaskInstance.h"
#include "features/tasks/ui/ChapterTaskItemScrollView.h"
#include "features/tasks/ui/ChapterTaskRewardScrollView.h"
#include "features/tasks/ui/DailyTaskScrollView.h"
#include "features/tasks/ui/TaskScrollView.h"
#include "features/tasks/ui/UIChapterTip.h"
#include "features/tasks/ui/UiBind.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/task.pb.h"
#include "tables/task/Chapter_task.pb.h"
#include "ui/UIFind.h"

namespace features::tasks {
namespace {

using Action = core::MyEventAction<>;

// Accepts null, so it can be chained with T below: a missing widget gives a null transform and the
// call does nothing.
void SetScale(const std::shared_ptr<engine::Transform>& t, float s) {
    if (t) t->SetLocalScale(engine::Vector3(s, s, s));
}

template <class W>
std::shared_ptr<engine::Transform> T(const std::shared_ptr<W>& w) {
    return w ? w->transform() : nullptr;
}

// The arrow's look: its child "mType1" when it can page, "mType2" at the end.
void ArrowLook(const std::shared_ptr<engine::Button>& arrow, bool usable) {
    if (!arrow) return;
    auto t = arrow->transform();
    // Only the look changes here. The button still receives taps at the end of the range, which is
    // why the click handlers test the limits themselves.
    if (auto g = ui::UIFind::Object(ui::UIFind::Node(t, "mType1"))) g->SetActive(usable);
    if (auto g = ui::UIFind::Object(ui::UIFind::Node(t, "mType2"))) g->SetActive(!usable);
}

}  // namespace

// Widgets are found by their path from this screen's transform, so renaming or moving a node in
// the template means changing the path here too.
void UIChapterTask::OnStart() {
    auto r = transform();
    root_ = ui::UIFind::Node(r, "Root");
    auto text = [&](const std::string& p) { return ui::UIFind::Get<engine::Text>(r, p); };
    auto image = [&](const std::string& p) { return ui::UIFind::Get<engine::Image>(r, p); };
    auto button = [&](const std::string& p) { return ui::UIFind::Get<engine::Button>(r, p); };
    mDes2 = text("ChapterNext/mDes2");
    mDes1 = text("ChapterNext/mDes1");
    mIcon = image("ChapterNext/mIcon");
    mWhite = image("ChapterNext/mWhite");
    mBG = image("ChapterNext/mBG");
    mTaskTabText = text("Root/LeftTab/mTaskTabBtn/mImg2/mTaskTabText");
    mTaskTabBtn = button("Root/LeftTab/mTaskTabBtn");
    mDailyTaskTabText = text("Root/LeftTab/mDailyTaskTabBtn/mImg2/mDailyTaskTabText");
    mDailyTaskTabBtn = button("Root/LeftTab/mDailyTaskTabBtn");
    mChapterTaskTabText = text("Root/LeftTab/mChapterTaskTabBtn/mImg2/mChapterTaskTabText");
    mChapterTaskTabBtn = button("Root/LeftTab/mChapterTaskTabBtn");
    mRefreshTime = text("Root/mDailyTaskPage/mRefreshTime");
    mCurrentActivityText = text("Root/mDailyTaskPage/TopActivity/CurrentActivity/mCurrentActivityText");
    FindLists();
    mRightBtn = button("Root/ChapterTaskPage/PageBtnRoot/mRightBtn");
    mPageTitle = text("Root/ChapterTaskPage/PageBtnRoot/mPageTitle");
    mLeftBtn = button("Root/ChapterTaskPage/PageBtnRoot/mLeftBtn");
    // Node names count from 1 and the array from 0: Slider1/mSlider1Img goes to index 0,
    // Slider10/mSlider10Img to index 9.
    for (int i = 1; i <= 10; ++i) {
        const std::string n = std::to_string(i);
        mSliderImg[static_cast<std::size_t>(i - 1)] = image("Root/ChapterTaskPage/Left/SliderRoot/Slider" + n + "/mSlider" + n + "Img");
    }
    mItemCount = text("Root/ChapterTaskPage/Left/mItemCount");
    mFinishText = text("Root/ChapterTaskPage/Left/mCheckImg/mFinishText");
    mCheckImg = image("Root/ChapterTaskPage/Left/mCheckImg");
    mToBeCompletedText = text("Root/ChapterTaskPage/Left/mToBeCompletedText");
    mConfimText = text("Root/ChapterTaskPage/Left/mConfimBtn/mConfimText");
    mConfimBtn = button("Root/ChapterTaskPage/Left/mConfimBtn");
    mRewardTitle = text("Root/ChapterTaskPage/Left/mRewardTitle");
    mTownImg = image("Root/ChapterTaskPage/Left/mTownImg");
    mLeftTitle = text("Root/ChapterTaskPage/Left/mLeftTitle");
    mTitle = text("Root/mTitle");
    mReturnBtn = button("Root/mReturnBtn");

    auto& tables = app::TableManager::Instance();
    const std::string tab = tables.GetLocalString("ui_task_tab_01");
    if (mChapterTaskTabText) mChapterTaskTabText->SetText(tab);
    // The tab carries a second label with the same node name under Img1, beside the one under
    // mImg2. Both get the same text, so they must be changed together.
    if (auto other = text("Root/LeftTab/mChapterTaskTabBtn/Img1/mChapterTaskTabText")) other->SetText(tab);
    if (mFinishText) mFinishText->SetText(tables.GetLocalString("ui_txt_chapter_06"));
    if (mToBeCompletedText) mToBeCompletedText->SetText(tables.GetLocalString("ui_txt_chapter_07"));
    if (mConfimText) mConfimText->SetText(tables.GetLocalString("ui_btn_chapter_01"));
    if (mRewardTitle) mRewardTitle->SetText(tables.GetLocalString("ui_txt_chapter_04"));
    if (mLeftTitle) mLeftTitle->SetText(tables.GetLocalString("ui_txt_chapter_02"));
    if (mTitle) mTitle->SetText(tables.GetLocalString("ui_txt_chapter_01"));
    // Turned edge-on until the first drawing.
    if (root_) root_->SetLocalEulerAngles(engine::Vector3(0.0f, 90.0f, 0.0f));
}

// Runs from OnStart and again on every show, so a list component that was not there at the first
// lookup is still picked up later.
void UIChapterTask::FindLists() {
    auto r = transform();
    mTaskScrollView = ui::UIFind::Get<TaskScrollView>(r, "Root/mTaskPage/mTaskScrollView");
    mDailyTaskScrollView = ui::UIFind::Get<DailyTaskScrollView>(r, "Root/mDailyTaskPage/mDailyTaskScrollView");
    mChapterTaskItemScrollView = ui::UIFind::Get<ChapterTaskItemScrollView>(r, "Root/ChapterTaskPage/mChapterTaskItemScrollView");
    mChapterTaskRewardScrollView =
        ui::UIFind::Get<ChapterTaskRewardScrollView>(r, "Root/ChapterTaskPage/Left/mChapterTaskRewardScrollView");
    mTopResource = ui::UIFind::Object(ui::UIFind::Node(r, "Root/mTopResource"));
}

// The passed data is ignored; what is drawn comes from the store.
void UIChapterTask::OnShow(const core::BoxedValue&) {
    FindLists();
    Wire(*this, mTaskTabBtn, &UIChapterTask::OnButtonClick_mTaskTabBtn);
    Wire(*this, mDailyTaskTabBtn, &UIChapterTask::OnButtonClick_mDailyTaskTabBtn);
    Wire(*this, mChapterTaskTabBtn, &UIChapterTask::OnButtonClick_mChapterTaskTabBtn);
    Wire(*this, mRightBtn, &UIChapterTask::OnButtonClick_mRightBtn);
    Wire(*this, mLeftBtn, &UIChapterTask::OnButtonClick_mLeftBtn);
    Wire(*this, mConfimBtn, &UIChapterTask::OnButtonClick_mConfimBtn);
    Wire(*this, mReturnBtn, &UIChapterTask::OnButtonClick_mReturnBtn);
    auto& store = ChapterTaskInstance::Instance();
    // Must precede ShowData, which draws ShowChapterNumber. Without it the screen would reopen on
    // whichever chapter was last paged to.
    store.ShowChapterNumber = store.NowChapterNumber;
    auto self = std::static_pointer_cast<UIChapterTask>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    bus.Subscribe(core::ChapterTaskListRefresh, Action::Bind<&UIChapterTask::ShowData>(self));
    bus.Subscribe(core::GetRewardClose, Action::Bind<&UIChapterTask::GetRewardClose>(self));
    // Records that the subscriptions exist, so that OnHide removes them once.
    shown_ = true;
    ShowData();
}

void UIChapterTask::OnHide() {
    for (const auto& b : {mTaskTabBtn, mDailyTaskTabBtn, mChapterTaskTabBtn, mRightBtn, mLeftBtn, mConfimBtn, mReturnBtn}) Unwire(b);
    // OnHide also runs from OnDestroy. After a normal hide the flag is already false, so the
    // second run stops here and does not touch the event bus again.
    if (!shown_) return;
    shown_ = false;
    auto self = std::static_pointer_cast<UIChapterTask>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    // The action is bound afresh rather than stored, so removal depends on it matching the
    // subscribed one: same method, same object. Keep these two lines in step with those in OnShow.
    bus.Unsubscribe(core::ChapterTaskListRefresh, Action::Bind<&UIChapterTask::ShowData>(self));
    bus.Unsubscribe(core::GetRewardClose, Action::Bind<&UIChapterTask::GetRewardClose>(self));
}

void UIChapterTask::ShowData() {
    // ShowData is also an event handler, so it can be called when the game object is no longer
    // alive.
    if (!engine::Alive(gameObject())) return;
    auto& store = ChapterTaskInstance::Instance();
    auto& tables = app::TableManager::Instance();
    const std::int32_t n = store.ShowChapterNumber;
    const auto [claimed, total] = store.GetChapterProgress(n);
    if (mItemCount) mItemCount->SetText(std::to_string(claimed) + "/" + std::to_string(total));
    auto r = transform();
    // With 3 claimed of 5, the text reads "3/5", segments 1 to 5 are visible, 1 to 3 are filled
    // and 6 to 10 are hidden. Above ten tasks the text still gives the full count while the bar
    // stays at ten segments.
    for (int i = 1; i <= 10; ++i) {
        const std::string s = std::to_string(i);
        if (auto seg = ui::UIFind::Object(ui::UIFind::Node(r, "Root/ChapterTaskPage/Left/SliderRoot/Slider" + s))) {
            seg->SetActive(total >= i);
            if (auto fill = ui::UIFind::Object(ui::UIFind::Node(seg->transform(), "mSlider" + s + "Img"))) fill->SetActive(claimed >= i);
        }
    }
    // Undoes the 90-degree turn from OnStart, which makes the page visible. On later draws the
    // root is already at zero and this changes nothing.
    if (root_) root_->SetLocalEulerAngles(engine::Vector3(0.0f, 0.0f, 0.0f));
    if (mChapterTaskItemScrollView) mChapterTaskItemScrollView->OnShow(NoData());

    const std::int32_t id = store.GetChapterID(n);
    // Back to a neutral state before the reward state is chosen. The pulse loops without end, so
    // it is killed first, or each redraw would add another; the scale is then reset because a kill
    // can leave it anywhere between 1 and 1.05.
    if (mConfimBtn) {
        mConfimBtn->gameObject()->SetActive(false);
        engine::TweenEngine::Instance().Kill(*mConfimBtn->transform());
        SetScale(mConfimBtn->transform(), 1.0f);
    }
    // These two are hidden by scale, not by deactivation. mFinishText sits under mCheckImg and so
    // disappears with it.
    SetScale(T(mCheckImg), 0.0f);
    SetScale(T(mToBeCompletedText), 0.0f);
    bool rewardClaimed = false;
    // The entry has three states: absent means the chapter is not completed, false means completed
    // with the reward still to claim, true means claimed. At most one of the label, the button and
    // the check mark is shown. An id of 0 is tested first, so the lookup result is not used for
    // it.
    const auto f = store.FinishTasks.find(id);
    if (id == 0) {
        // A chapter without its own row has no reward to show or claim.
    } else if (f == store.FinishTasks.end()) {
        SetScale(T(mToBeCompletedText), 1.0f);
    } else if (f->second) {
        SetScale(T(mCheckImg), 1.0f);
        SetScale(T(mFinishText), 1.0f);
        rewardClaimed = true;
    } else if (mConfimBtn) {
        mConfimBtn->gameObject()->SetActive(true);
        // Yoyo with -1 loops swells the button to 1.05 and back, half a second each way, until the
        // next ShowData kills it.
        engine::TweenEngine::Scale(mConfimBtn->transform(), 1.05f, 0.5f)->SetLoops(-1, engine::Tween::LoopType::Yoyo);
    }
    if (mChapterTaskRewardScrollView) {
        // Create and Geted are called on the class, not on this list object, and both come before
        // Show. Without a chapter row Show gets an empty reward list, which replaces the previous
        // chapter's rewards.
        ChapterTaskRewardScrollView::Create(0);
        ChapterTaskRewardScrollView::Geted(rewardClaimed);
        const auto* row = id == 0 ? nullptr : app::TableRows::Find<ExcelToProtobuf::Table_Chapter_task>(id);
        mChapterTaskRewardScrollView->Show(row ? row->reward() : ChapterTaskRewardScrollView::RewardList());
    }
    if (mPageTitle) {
        mPageTitle->SetText(app::CompositeFormat::Format(tables.GetLocalString("ui_txt_chapter_03"), {UIChapterTip::ChapterNumeral(n)}));
    }
    // With MaxChapterNumber 5, chapter 1 has only the right arrow usable, chapter 5 only the left,
    // and chapters 2 to 4 both.
    ArrowLook(mLeftBtn, n >= 2);
    ArrowLook(mRightBtn, n < store.MaxChapterNumber);
}

// The order of the test matters: CheckChapterTip is called only when the current task is a
// chapter. It is asked about the current chapter, not the one paged to.
void UIChapterTask::GetRewardClose() {
    auto& store = ChapterTaskInstance::Instance();
    if (store.NowTaskIsChapter && store.CheckChapterTip(store.NowChapterNumber)) app::UIManager::Instance().CloseUI(kName);
}

void UIChapterTask::OnButtonClick_mLeftBtn() {
    auto& store = ChapterTaskInstance::Instance();
    if (store.ShowChapterNumber <= 1) return;
    --store.ShowChapterNumber;
    // The redraw comes through this screen's own subscription, so other listeners of the event
    // learn of the new page as well.
    core::EventManager::Instance().Publish(core::ChapterTaskListRefresh);
}

void UIChapterTask::OnButtonClick_mRightBtn() {
    auto& store = ChapterTaskInstance::Instance();
    // MaxChapterNumber itself can be shown; paging stops there.
    if (store.ShowChapterNumber >= store.MaxChapterNumber) return;
    ++store.ShowChapterNumber;
    core::EventManager::Instance().Publish(core::ChapterTaskListRefresh);
}

// Claims for the shown chapter, which need not be the current one. Nothing is marked as claimed
// here: the button stays until a ShowData finds the entry in FinishTasks set to true.
void UIChapterTask::OnButtonClick_mConfimBtn() {
    auto& store = ChapterTaskInstance::Instance();
    const std::int32_t id = store.GetChapterID(store.ShowChapterNumber);
    if (id == 0) return;  // no chapter row, nothing to claim
    auto req = std::make_shared<msg::task::ChapterTaskGetRewardReq>();
    req->set_taskcfgid(id);
    app::MessageSender::Send(msg::MsgCode::Msg_Task_ChapterTaskGetRewardReq, req);
}

void UIChapterTask::OnButtonClick_mReturnBtn() { app::UIManager::Instance().CloseUI(kName); }

}  // namespace features::tasks
