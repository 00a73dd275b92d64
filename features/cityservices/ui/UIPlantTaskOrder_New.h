#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"
#include "platform/runtime/DateTime.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace google::protobuf {
class Message;
}

namespace ExcelToProtobuf {
class Task;
}

namespace features::cityservices {

class TaskGridScrollView;

// The city task orders screen: asks for the visited city's orders (1730), lists them, shows the
// chosen order's requirements (held against needed) and rewards, delivers an order whose items are
// all held (1732), and asks for the list again at the device's next local midnight (once per
// showing) or on demand. A delivery's answer pays and marks the order the request named, whichever
// order is on show then; an order no longer listed is ignored. The orders live in the task store.
// Main thread only; OnHide (also run by the destroy) drops the listeners, every handler of 1731 and
// 1733, every TaskChoose subscriber, its CityDataChange subscription and the countdown.
class UIPlantTaskOrder_New : public app::UIComponent {
public:
    static constexpr const char* kName = "UIPlantTaskOrder_New";
    static constexpr std::size_t kNeedSlots = 3;
    // Deliveries waiting for their answers; the oldest goes when more are asked.
    static constexpr std::size_t kMaxPending = 32;
    // Reward cells of one order at most; a row listing more shows the first ones.
    static constexpr std::size_t kMaxRewardCells = 32;

    UIPlantTaskOrder_New() = default;
    UIPlantTaskOrder_New(const UIPlantTaskOrder_New&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void RefreshTime();
    void ShowTask(std::int64_t id);
    void RefreshTaskList();
    void OnButtonClick_mButton1();
    void OnButtonClick_mDeliveryBtn();
    void OnButtonClick_mRefreshBtn() {}
    void OnButtonClick_mReturnBtn();
    // The city's figures, which the screen leaves as they stand: at show and on CityDataChange.
    void ShowCityData() {}

    std::int32_t refreshUITimerId = -1;
    std::array<std::shared_ptr<engine::GameObject>, kNeedSlots> List_TaskNeed;
    std::vector<std::shared_ptr<engine::GameObject>> List_Reward;
    std::int64_t ShowTaskID = 0;
    bool hasShownTask = false;
    const ExcelToProtobuf::Task* _Task = nullptr;
    platform::DateTime NextRefreshTime;
    bool countdownEnded = false;

    std::shared_ptr<engine::Text> mTime;
    std::shared_ptr<engine::Button> mButton1;
    std::shared_ptr<engine::Text> mNum;
    std::shared_ptr<engine::Button> mRefreshBtn;
    std::shared_ptr<TaskGridScrollView> mTaskGridScrollView;
    std::shared_ptr<engine::Text> mListTitle, mProsperityTitle, mFavorabilityTitle;
    std::shared_ptr<engine::Button> mDeliveryBtn;
    std::shared_ptr<engine::Text> mText;
    std::shared_ptr<engine::GameObject> mRewardItem;
    std::shared_ptr<engine::Text> mRewardTitle, mDesc, mTitleRgiht, mTitle;
    std::shared_ptr<app::UIComponent> mTopResource;
    std::shared_ptr<engine::Button> mReturnBtn;
    // Ids of the deliveries sent and not answered yet, oldest first.
    std::deque<std::int64_t> pendingFinish;

protected:
    void OnDestroy() override { OnHide(); }

private:
    using MessagePtr = std::shared_ptr<google::protobuf::Message>;
    void OnTaskListAck(const MessagePtr& message);
    void OnTaskFinishAck(const MessagePtr& message);
    void ShowGaNeed(std::size_t index, std::int32_t itemId, std::int32_t count);
    void SendList(bool refresh);
    bool shown_ = false;
};

}  // namespace features::cityservices
