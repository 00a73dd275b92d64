/*
 * Drives the order screen from two server answers, a choice event and a one-second timer. OnShow
 * empties the shared order store, asks for the list and hooks up the handlers. OnTaskListAck then
 * fills the store and redraws the grid. A TaskChoose event leads to ShowTask, which fills the
 * right-hand panel and remembers the order's id. The delivery button looks that id up again in the
 * store, sends the request and queues the id until OnTaskFinishAck settles it. OnHide undoes what
 * OnShow hooked up, so the two must be kept in step.
 */
#include "features/cityservices/ui/UIPlantTaskOrder_New.h"

#include <algorithm>
#include <limits>

#include "app/network/NetworkManager.h"
#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/tables/TableRows.h"
#include "app/time/TimeInstance.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/cityservices/ui/CityUiParts.h"
#include "features/cityservices/ui/TaskGridScrollView.h"
#include "features/items/ItemInstance.h"
#include "features/items/RewardInstance.h"
#include "features/tasks/TaskInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/Numeric.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "tables/item/Item.pb.h"
#include "tables/task/Task.pb.h"
#include "ui/UIFind.h"

namespace features::cityservices {
namespace {

using Parts = CityUiParts;
using Code = msg::MsgCode;
using MessagePtr = std::shared_ptr<google::protobuf::Message>;
using MessageAction = core::MyEventAction<MessagePtr>;

const engine::Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const engine::Color kYellow(1.0f, 0.92156863f, 0.015686275f, 1.0f);
// Finished display text, not a localisation key, which is why RefreshTaskList passes it to
// ShowTipNoLocal.
constexpr const char* kRenewedToast = "\xE4\xBB\xBB\xE5\x8A\xA1\xE5\x88\x97\xE8\xA1\xA8\xE5\x88\xB7\xE6\x96\xB0\xEF\xBC\x81";

// Gives an empty string for an item without a table row, so the callers can build their text
// without a null check.
std::string ItemName(std::int32_t itemId) {
    const auto* item = app::TableRows::Find<ExcelToProtobuf::Table_Item>(itemId);
    return item ? Parts::Local(item->name()) : std::string();
}

}  // namespace

// Finds the widgets by their paths below the root and sets the texts that do not depend on an
// order. Renaming a node in the layout means changing its path here, and for the grid and the top
// resource bar in OnShow too.
void UIPlantTaskOrder_New::OnStart() {
    auto root = transform();
    for (std::size_t i = 0; i < kNeedSlots; ++i) {
        // The nodes are numbered from 1 and the array from 0, so List_TaskNeed[0] holds mItem1 and
        // List_TaskNeed[2] holds mItem3.
        List_TaskNeed[i] = ui::UIFind::Object(ui::UIFind::Node(root, "Root/Right/Top/Items/mItem" + std::to_string(i + 1)));
        Parts::SetActive(List_TaskNeed[i], false);
    }
    mTime = ui::UIFind::Get<engine::Text>(root, "Root/Left/mTime");
    mButton1 = ui::UIFind::Get<engine::Button>(root, "Root/Left/mButton1");
    mNum = ui::UIFind::Get<engine::Text>(root, "Root/Left/mButton1/mNum");
    mRefreshBtn = ui::UIFind::Get<engine::Button>(root, "Root/Left/mRefreshBtn");
    mTaskGridScrollView = ui::UIFind::Get<TaskGridScrollView>(root, "Root/Left/mTaskGridScrollView");
    mListTitle = ui::UIFind::Get<engine::Text>(root, "Root/Left/Title/mListTitle");
    mProsperityTitle = ui::UIFind::Get<engine::Text>(root, "Root/Left/Prosperity/mProsperityTitle");
    mFavorabilityTitle = ui::UIFind::Get<engine::Text>(root, "Root/Left/Favorability/mFavorabilityTitle");
    mDeliveryBtn = ui::UIFind::Get<engine::Button>(root, "Root/Right/mDeliveryBtn");
    mText = ui::UIFind::Get<engine::Text>(root, "Root/Right/mDeliveryBtn/mText");
    mRewardItem = ui::UIFind::Object(ui::UIFind::Node(root, "Root/Right/Reward/RewardRoot/mRewardItem"));
    mRewardTitle = ui::UIFind::Get<engine::Text>(root, "Root/Right/Reward/mRewardTitle");
    mDesc = ui::UIFind::Get<engine::Text>(root, "Root/Right/Top/mDesc");
    mTitleRgiht = ui::UIFind::Get<engine::Text>(root, "Root/Right/Top/mTitleRgiht");
    mTopResource = ui::UIFind::Get<app::UIComponent>(root, "Root/mTopResource");
    mTitle = ui::UIFind::Get<engine::Text>(root, "Root/mTitle");
    mReturnBtn = ui::UIFind::Get<engine::Button>(root, "Root/mReturnBtn");
    // This cell is only a template: it stays hidden, and ShowTask clones it once for each reward.
    Parts::SetActive(mRewardItem, false);
    Parts::SpinForever(ui::UIFind::Node(root, "Root/BG/BG3"), 20.0f);
    Parts::SetText(mTitle, Parts::Local("ui_txt_task_info_01"));
    Parts::SetText(mFavorabilityTitle, Parts::Local("ui_txt_task_info_02"));
    Parts::SetText(mProsperityTitle, Parts::Local("ui_txt_task_info_03"));
    Parts::SetText(mListTitle, Parts::Local("ui_txt_task_info_06"));
    Parts::SetText(mRewardTitle, Parts::Local("ui_txt_task_info_05"));
    Parts::SetText(mText, Parts::Local("ui_btn_task_01"));
    Parts::SetText(mNum, Parts::Local("ui_btn_task_02"));
    // The order's title and description stay blank until ShowTask has an order to describe.
    Parts::SetText(mTitleRgiht, std::string());
    Parts::SetText(mDesc, std::string());
}

void UIPlantTaskOrder_New::OnShow(const core::BoxedValue&) {
    // A second show without a hide in between first drops the old handlers and timer, so that none
    // of them is registered twice.
    if (shown_) OnHide();
    auto root = transform();
    mTaskGridScrollView = ui::UIFind::Get<TaskGridScrollView>(root, "Root/Left/mTaskGridScrollView");
    mTopResource = ui::UIFind::Get<app::UIComponent>(root, "Root/mTopResource");
    std::weak_ptr<UIPlantTaskOrder_New> weak = std::static_pointer_cast<UIPlantTaskOrder_New>(shared_from_this());
    auto bind = [this](const std::shared_ptr<engine::Button>& button, void (UIPlantTaskOrder_New::*handler)()) { Parts::BindClick(*this, button, handler); };
    bind(mButton1, &UIPlantTaskOrder_New::OnButtonClick_mButton1);
    bind(mRefreshBtn, &UIPlantTaskOrder_New::OnButtonClick_mRefreshBtn);
    bind(mDeliveryBtn, &UIPlantTaskOrder_New::OnButtonClick_mDeliveryBtn);
    bind(mReturnBtn, &UIPlantTaskOrder_New::OnButtonClick_mReturnBtn);
    if (mTopResource) mTopResource->OnShow(core::BoxedValue::From<std::int32_t>(0));
    // Emptied before the request, so that the first answer of this showing finds no earlier orders
    // and OnTaskListAck draws the grid without the renewal toast.
    TaskInstance::Instance().DicTask.clear();
    SendList(false);

    auto self = std::static_pointer_cast<UIPlantTaskOrder_New>(shared_from_this());
    auto& network = app::NetworkManager::Instance();
    network.RegisterReceivePBCallBack(Code::Msg_City_TaskListAck, MessageAction::Bind<&UIPlantTaskOrder_New::OnTaskListAck>(self));
    core::EventManager::Instance().Subscribe(core::TaskChoose, core::MyEventAction<std::int64_t>::Bind<&UIPlantTaskOrder_New::ShowTask>(self));
    core::EventManager::Instance().Subscribe(core::CityDataChange, core::MyEventAction<>::Bind<&UIPlantTaskOrder_New::ShowCityData>(self));
    network.RegisterReceivePBCallBack(Code::Msg_City_TaskFinishAck, MessageAction::Bind<&UIPlantTaskOrder_New::OnTaskFinishAck>(self));
    shown_ = true;
    ShowCityData();
    // The callback holds only a weak pointer: the timer does not keep the screen alive, and a tick
    // that comes after its end does nothing.
    refreshUITimerId = app::TimeInstance::Instance().AddTimerCallback(1.0f, [weak] {
        if (auto s = weak.lock()) s->RefreshTime();
    }, true, GetLifeToken());
    // Worked out once per showing and not moved on when it passes. It must be set before the
    // RefreshTime call below, which draws the countdown at once instead of waiting for the first
    // tick.
    NextRefreshTime = app::TimeInstance::GetNextDayZero(app::TimeInstance::GetTimeNow());
    countdownEnded = false;
    RefreshTime();
}

// Can be called repeatedly, and for a screen that was never shown: the buttons are unbound and the
// timer id is reset each time, while the handlers are dropped only if OnShow had registered them.
void UIPlantTaskOrder_New::OnHide() {
    for (const auto& b : {mButton1, mRefreshBtn, mDeliveryBtn, mReturnBtn}) Parts::Unbind(b);
    if (shown_) {
        auto& network = app::NetworkManager::Instance();
        network.UnregisterReceivePBCallBack(Code::Msg_City_TaskListAck);
        network.UnregisterReceivePBCallBack(Code::Msg_City_TaskFinishAck);
        core::EventManager::Instance().RemoveAllSubscribe(core::TaskChoose);
        auto self = std::static_pointer_cast<UIPlantTaskOrder_New>(shared_from_this());
        // Names the same method and object as the Subscribe call in OnShow. Change the two
        // together, or the subscription no longer matches.
        core::EventManager::Instance().Unsubscribe(core::CityDataChange, core::MyEventAction<>::Bind<&UIPlantTaskOrder_New::ShowCityData>(self));
        shown_ = false;
    }
    app::TimeInstance::Instance().RemoveCallback(refreshUITimerId);
    refreshUITimerId = -1;
}

// The flag tells the server whether a new list is wanted: false when the screen opens and when the
// countdown ends, true from mButton1. Each case is answered through OnTaskListAck.
void UIPlantTaskOrder_New::SendList(bool refresh) {
    auto req = std::make_shared<msg::city::TaskListReq>();
    req->set_citycfgid(app::GameInstance::Instance().curShowCityCfgID());
    req->set_refresh(refresh);
    app::MessageSender::Send(Code::Msg_City_TaskListReq, req);
}

// Runs on each timer tick. While time is left it only rewrites the countdown text; after that the
// text keeps its last value.
void UIPlantTaskOrder_New::RefreshTime() {
    const double t = app::TimeInstance::GetTimeSpanSeconds(app::TimeInstance::GetTimeNow(), NextRefreshTime);
    // Written as a negation so that a value that is not a number also counts as run out and never
    // reaches the conversion below.
    if (!(t > 0.0)) {
        // The flag lets a single request through. Without it, every later tick would ask for the
        // list again, because NextRefreshTime stays in the past.
        if (!countdownEnded) {
            countdownEnded = true;
            SendList(false);
        }
        return;
    }
    // Fractions of a second are cut off, not rounded: 59.9 seconds left are shown as 59.
    const std::string left = app::TimeInstance::SecondToShowTime(platform::Numeric::TruncateToInt32(t));
    Parts::SetText(mTime, Parts::LocalFormat("ui_txt_task_info_04", {left}));
}

// Replaces the whole store with the answer. An error code only shows a tip and leaves the orders
// already listed as they are. ShowTaskID is not reset here; the delivery button looks it up again,
// so an order that has left the list cannot be sent.
void UIPlantTaskOrder_New::OnTaskListAck(const MessagePtr& message) {
    auto ack = std::dynamic_pointer_cast<msg::city::TaskListAck>(message);
    if (!ack) return;
    if (ack->code() != 0) {
        app::GameInstance::Instance().ShowTipError(ack->code());
        return;
    }
    auto& orders = TaskInstance::Instance().DicTask;
    // Must be read before the clear below. It tells a renewal, which gets a toast, from a first
    // fill, which does not; a list that was empty before also counts as a first fill.
    const bool hadOrders = !orders.empty();
    orders.clear();
    // A repeated id keeps its first place and the later record.
    for (const auto& task : ack->tasks()) orders[task.taskid()] = task;
    if (hadOrders) {
        RefreshTaskList();
    } else if (mTaskGridScrollView) {
        mTaskGridScrollView->OnShow(core::BoxedValue::From<std::int32_t>(1));
    }
}

void UIPlantTaskOrder_New::RefreshTaskList() {
    app::GameInstance::Instance().ShowTipNoLocal(kRenewedToast);
    if (mTaskGridScrollView) mTaskGridScrollView->OnShow(core::BoxedValue::From<std::int32_t>(1));
}

// Handles the TaskChoose event. An id that is not in the store is ignored and leaves the panel on
// the previous order.
void UIPlantTaskOrder_New::ShowTask(std::int64_t id) {
    const auto& orders = TaskInstance::Instance().DicTask;
    auto found = orders.find(id);
    if (found == orders.end()) return;
    ShowTaskID = id;
    hasShownTask = true;
    // Null when the order's configuration has no table row. The panel is then drawn with empty
    // texts, no requirements and no rewards, so each later use in this method tests the pointer.
    _Task = app::TableRows::Find<ExcelToProtobuf::Table_Task>(found->second.taskcfgid());
    Parts::SetText(mTitleRgiht, _Task ? Parts::Local(_Task->name()) : std::string());
    Parts::SetText(mDesc, _Task ? Parts::Local(_Task->desc()) : std::string());
    // All slots are hidden first, since an order with one requirement would otherwise leave the
    // second and third slot of the order shown before it on screen.
    for (const auto& slot : List_TaskNeed) Parts::SetActive(slot, false);
    if (_Task) {
        // The screen has three slots; CheckTaskNeed still checks every requirement.
        const auto shown = std::min<std::size_t>(kNeedSlots, static_cast<std::size_t>(_Task->require_size()));
        // A row with five requirements fills three slots, and a row with one fills just the first.
        for (std::size_t i = 0; i < shown; ++i) {
            const auto& need = _Task->require(static_cast<int>(i));
            ShowGaNeed(i, need.id(), need.count());
        }
    }
    // Removes the cells cloned for the previous order before new ones are made. Cells the engine
    // has already destroyed are skipped, and the list is then emptied so that no dead cell stays
    // in it.
    for (const auto& cell : List_Reward) {
        if (engine::Alive(cell)) engine::EngineObject::Destroy(cell);
    }
    List_Reward.clear();
    if (_Task && engine::Alive(mRewardItem)) {
        auto parent = mRewardItem->transform()->parent();
        for (const auto& reward : _Task->reward()) {
            if (List_Reward.size() >= kMaxRewardCells) break;
            auto copy = engine::GameObject::Instantiate(mRewardItem, parent, false);
            List_Reward.push_back(copy);
            // The template is inactive, and so is its clone, so each copy has to be switched on.
            copy->SetActive(true);
            ItemInstance::Instance().ShowRewardItem(copy, &reward, false);
        }
    }
    Parts::SetActive(mDeliveryBtn ? mDeliveryBtn->gameObject() : nullptr, true);
}

// Needs _Task to be set and an index below both kNeedSlots and the row's requirement count.
// ShowTask, its caller, ensures this through the limit of its loop.
void UIPlantTaskOrder_New::ShowGaNeed(std::size_t index, std::int32_t itemId, std::int32_t count) {
    const auto& slot = List_TaskNeed[index];
    if (!engine::Alive(slot)) return;
    slot->SetActive(true);
    auto node = slot->transform();
    auto text1 = ui::UIFind::Get<engine::Text>(node, "mText1");
    auto text2 = ui::UIFind::Get<engine::Text>(node, "mText2");
    auto check = ui::UIFind::Node(node, "mCheck");
    const std::string name = ItemName(itemId);
    const std::string needed = std::to_string(count);
    // Descriptions are matched to requirements by position and take the item name and the count as
    // arguments. A requirement without its own description falls back to the plain name and count.
    if (static_cast<int>(index) < _Task->require_desc_size()) {
        Parts::SetText(text1, Parts::LocalFormat(_Task->require_desc(static_cast<int>(index)), {name, needed}));
    } else {
        Parts::SetText(text1, name + " " + needed);
    }
    const std::int32_t held = ItemInstance::Instance().GetItemCount(itemId);
    const bool met = held >= count;
    // The tick is hidden by scaling it to zero, so its object stays active in either case.
    if (check) check->SetLocalScale(met ? engine::Vector3(1.0f, 1.0f, 1.0f) : engine::Vector3(0.0f, 0.0f, 0.0f));
    // With 3 held of 5 needed the slot reads "3/5" in white without a tick. With 5 held the figure
    // is blank, the tick shows and the description turns yellow.
    Parts::SetText(text2, met ? std::string() : std::to_string(held) + "/" + needed);
    if (text1) text1->SetColor(met ? kYellow : kWhite);
}

void UIPlantTaskOrder_New::OnButtonClick_mDeliveryBtn() {
    // A separate flag marks that an order was chosen, so ShowTaskID needs no special value for
    // "none".
    if (!hasShownTask) return;
    const auto& orders = TaskInstance::Instance().DicTask;
    auto found = orders.find(ShowTaskID);
    if (found == orders.end()) return;
    const msg::city::SingleTask& order = found->second;
    // Looked up again: a row kept from the drawing lives only as long as the loaded table.
    _Task = app::TableRows::Find<ExcelToProtobuf::Table_Task>(order.taskcfgid());
    if (order.finish()) {
        app::GameInstance::Instance().ShowTipByLocal("tips_task_is_finish");
        return;
    }
    // Checked here against the items held, so that a request goes out only when the requirements
    // are met; otherwise the code below tells the player what is short.
    if (TaskInstance::CheckTaskNeedMet(order)) {
        auto req = std::make_shared<msg::city::TaskFinishReq>();
        req->set_citycfgid(app::GameInstance::Instance().curShowCityCfgID());
        req->set_taskid(ShowTaskID);
        app::MessageSender::Send(Code::Msg_City_TaskFinishReq, req);
        // At kMaxPending entries the oldest id is given up, which keeps the queue bounded even if
        // answers stop coming.
        if (pendingFinish.size() >= kMaxPending) pendingFinish.pop_front();
        pendingFinish.push_back(ShowTaskID);
        return;
    }
    const auto [held, needed, index] = TaskInstance::CheckTaskNeedMissing(order);
    // The index picks the row's requirement for the item name, so a missing row or an index
    // outside it ends the method without a tip.
    if (!_Task || index < 0 || index >= _Task->require_size()) return;
    // Subtracted in 64 bits so that extreme counts cannot overflow. With 10 needed and 4 held, the
    // tip names 6 missing.
    const std::int64_t missing = static_cast<std::int64_t>(needed) - held;
    app::GameInstance::Instance().ShowTipNoLocal(
        Parts::LocalFormat("tips_task_item_not_enough", {std::to_string(missing), ItemName(_Task->require(index).id())}));
}

void UIPlantTaskOrder_New::OnTaskFinishAck(const MessagePtr& message) {
    auto ack = std::dynamic_pointer_cast<msg::city::TaskFinishAck>(message);
    if (!ack) return;
    // The answer names its order when it can; else it answers the oldest delivery still waiting.
    std::int64_t id = 0;
    // With 7 and 9 waiting, an answer naming 9 settles 9 and leaves 7 in the queue, while an
    // answer with id 0 settles 7. An id that is not waiting is treated like 0. With nothing
    // waiting, the answer is dropped.
    if (auto named = std::find(pendingFinish.begin(), pendingFinish.end(), ack->taskid()); ack->taskid() != 0 && named != pendingFinish.end()) {
        id = *named;
        pendingFinish.erase(named);
    } else if (!pendingFinish.empty()) {
        id = pendingFinish.front();
        pendingFinish.pop_front();
    } else {
        return;
    }
    // Tested only after the id has left the queue. A refused delivery must not stay waiting, or
    // the next unnamed answer would be matched to it.
    if (ack->code() != 0) return;
    auto& orders = TaskInstance::Instance().DicTask;
    auto found = orders.find(id);
    if (found == orders.end()) return;
    RewardInstance::RewardMap rewards;
    if (const auto* task = app::TableRows::Find<ExcelToProtobuf::Table_Task>(found->second.taskcfgid())) {
        for (const auto& reward : task->reward()) {
            // Rewards of the same item are added into one entry, so 200 and 300 show as 500. The
            // sum is formed in 64 bits and then held within the 32-bit range instead of wrapping
            // round.
            const std::int64_t sum = static_cast<std::int64_t>(rewards[reward.id()]) + reward.count();
            rewards[reward.id()] = static_cast<std::int32_t>(
                std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
        }
    }
    RewardInstance::Instance().ShowReward(rewards);
    // Marks the stored record itself, so that the redrawn grid and the check in the delivery
    // button both see the order as finished.
    found.value().set_finish(true);
    if (mTaskGridScrollView) mTaskGridScrollView->OnShow(core::BoxedValue::From<std::int32_t>(1));
}

// Asks for a new list. The toast and the redraw wait for the answer, in OnTaskListAck.
void UIPlantTaskOrder_New::OnButtonClick_mButton1() { SendList(true); }

void UIPlantTaskOrder_New::OnButtonClick_mReturnBtn() { app::UIManager::Instance().CloseUI(kName); }

}  // namespace features::cityservices
