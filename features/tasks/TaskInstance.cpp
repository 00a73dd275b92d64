/*
 * Keeps the delegation tasks that NPC troops offer and the player's running and finished ones, and
 * answers questions about them. The server drives the state: a notification files an offer under
 * its sprite id, while the acks for receiving, finishing and tracing replace the whole task list
 * and then publish an event. Queries join the two by taking an NPC's offer and seeking a list
 * entry with the same task id and NPC troop. Messages are kept rather than copied, so the list and
 * the task infos handed out share ownership with them. Init has to run on a new store before it
 * receives messages.
 */
#include "features/tasks/TaskInstance.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "app/network/NetworkManager.h"
#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/state/WorldObject.h"
#include "app/tables/TableRows.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/items/ItemInstance.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/MsgCode.h"
#include "tables/task/Npc.pb.h"
#include "tables/task/Task.pb.h"

namespace features {
namespace {

using Action = core::MyEventAction<TaskInstance::MessagePtr>;
using msg::task::DelegationTaskInfo;
using msg::task::DelegationTaskListInfo;

// The first two are compared with the type of an Npc_task row, the last with the type of an Npc
// row; the numberings are separate.
constexpr std::int32_t kItemsTask = 1;
constexpr std::int32_t kCaptiveTask = 2;
constexpr std::int32_t kCaptiveNpc = 5;

// Holds the only owning pointer kept here; the reset callback empties it, and the next Instance()
// call fills it again.
std::shared_ptr<TaskInstance>& Slot() {
    static std::shared_ptr<TaskInstance> slot;
    return slot;
}

// Lets the queries loop without a null check: a missing list reads as one with no tasks.
const DelegationTaskListInfo& ListOrEmpty(const TaskInstance::ListPtr& list) {
    return list ? *list : DelegationTaskListInfo::default_instance();
}

// The message's list, shared with it; none when the message carries none.
TaskInstance::ListPtr ListOf(const TaskInstance::MessagePtr& owner, bool has, const DelegationTaskListInfo& list) {
    // The aliasing constructor points at the inner list but counts references on the whole
    // message. The list therefore lives as long as this pointer, even after the network code lets
    // the message go.
    return has ? TaskInstance::ListPtr(owner, &list) : nullptr;
}

// When unmet, `missing` is the count held, the count needed and the index of the requirement; when
// met it stays all zero.
struct Need {
    bool met = true;
    std::array<std::int32_t, 3> missing{0, 0, 0};
};

// Stops at the first shortfall, so later ones go unreported. With 5 of the first item and 3 of the
// second required, holding 5 and 1 passes the first (5 >= 5) and returns {1, 3, 1}.
Need CheckNeed(const msg::city::SingleTask& order) {
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Task>(order.taskcfgid());
    // An order without a table row counts as unmet; index -1 tells this apart from a real
    // requirement, whose index starts at 0.
    if (row == nullptr) return {false, {0, 0, -1}};
    auto& items = ItemInstance::Instance();
    for (int i = 0; i < row->require_size(); ++i) {
        const auto& need = row->require(i);
        const std::int32_t held = items.GetItemCount(need.id());
        if (held >= need.count()) continue;
        return {false, {held, need.count(), i}};
    }
    return {};
}

}  // namespace

// Created on first use. After a reset the next call builds an empty store, so fetch it anew
// instead of keeping the reference.
TaskInstance& TaskInstance::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new TaskInstance());
        platform::StateRegistry::Register("features.TaskInstance", [] { Slot().reset(); });
    }
    return *slot;
}

void TaskInstance::Init() {
    auto& network = app::NetworkManager::Instance();
    // Works only because Instance() puts the store in a shared_ptr first.
    const auto self = shared_from_this();
    network.RegisterReceivePBCallBack(msg::MsgCode::Msg_Map_NpcTaskNtf, Action::Bind<&TaskInstance::OnNpcTaskNtf>(self));
    network.RegisterReceivePBCallBack(msg::MsgCode::Msg_Task_ReceiveDelegationTaskAck,
                                      Action::Bind<&TaskInstance::OnReceiveDelegationTaskAck>(self));
    network.RegisterReceivePBCallBack(msg::MsgCode::Msg_Task_FinishDelegationTaskAck,
                                      Action::Bind<&TaskInstance::OnFinishDelegationTaskAck>(self));
    network.RegisterReceivePBCallBack(msg::MsgCode::Msg_Task_TraceDelegationTaskAck,
                                      Action::Bind<&TaskInstance::OnTraceDelegationTaskAck>(self));
}

// 0 means no offer, whether the NPC is unknown or its entry is null.
std::int32_t TaskInstance::OfferOf(std::int64_t npc_id) const {
    const auto found = DicNpcTask.find(npc_id);
    return found == DicNpcTask.end() || !found->second ? 0 : found->second->taskid();
}

const ExcelToProtobuf::Npc_task* TaskInstance::TaskRow(std::int32_t id) const {
    return app::TableRows::Find<ExcelToProtobuf::Table_Npc_task>(id);
}

// Takes the first running task of the captive type, skipping tasks whose row is unknown. The
// result keeps the list's message alive.
TaskInstance::TaskInfoPtr TaskInstance::GetNowCaptiveTaskInfo() const {
    for (const auto& task : ListOrEmpty(list_).runningtasks()) {
        const auto* row = TaskRow(task.npctaskid());
        if (row != nullptr && row->type() == kCaptiveTask) return TaskInfoPtr(list_, &task);
    }
    return nullptr;
}

// The task id alone is not enough: the entry must also have been received from this NPC's troop.
TaskInstance::TaskInfoPtr TaskInstance::GetDelegationTaskInfo(std::int64_t npc_id) const {
    const std::int32_t offer = OfferOf(npc_id);
    if (offer == 0) return nullptr;
    for (const auto& task : ListOrEmpty(list_).runningtasks()) {
        if (task.npctaskid() == offer && task.receivenpctroopid() == npc_id) return TaskInfoPtr(list_, &task);
    }
    return nullptr;
}

bool TaskInstance::IsNpcTaskSameType(std::int64_t npc_id) const {
    const std::int32_t offer = OfferOf(npc_id);
    if (offer == 0) return false;
    const auto* offered = TaskRow(offer);
    if (offered == nullptr) return false;
    for (const auto& task : ListOrEmpty(list_).runningtasks()) {
        // The task taken from this very NPC is skipped, or it would count as a clash with its own
        // offer.
        if (task.receivenpctroopid() == npc_id) continue;
        const auto* row = TaskRow(task.npctaskid());
        if (row != nullptr && row->type() == offered->type()) return true;
    }
    return false;
}

bool TaskInstance::IsNpcTaskRuning(std::int64_t npc_id) const {
    const std::int32_t offer = OfferOf(npc_id);
    for (const auto& task : ListOrEmpty(list_).runningtasks()) {
        if (task.npctaskid() == offer && task.receivenpctroopid() == npc_id) return true;
    }
    return false;
}

bool TaskInstance::IsNpcTaskCanFinish(std::int64_t npc_id) const {
    const std::int32_t offer = OfferOf(npc_id);
    // The zero check is separate because IsNpcTaskRuning compares ids without treating 0 as no
    // offer.
    if (!IsNpcTaskRuning(npc_id) || offer == 0) return false;
    const auto* row = TaskRow(offer);
    if (row == nullptr) return false;
    if (row->type() == kItemsTask) {
        auto& items = ItemInstance::Instance();
        // All requirements must be held in full; a row with none can be finished at once.
        for (const auto& need : row->require()) {
            if (items.GetItemCount(need.id()) < need.count()) return false;
        }
        return true;
    }
    // Any other type is judged as a captive task: the target troop must be among the captives of
    // the player's own troop.
    const auto captive = GetNowCaptiveTaskInfo();
    const auto& own = app::GameInstance::Instance().OwnPlayerTroopData();
    if (!captive || !own) return false;
    return std::find(own->ListCaptive.begin(), own->ListCaptive.end(), captive->targettroopid()) != own->ListCaptive.end();
}

bool TaskInstance::IsNpcTaskFinish(std::int64_t npc_id) const {
    const std::int32_t offer = OfferOf(npc_id);
    for (const auto& task : ListOrEmpty(list_).finishtasks()) {
        if (task.npctaskid() == offer && task.receivenpctroopid() == npc_id) return true;
    }
    return false;
}

// The sign is dropped for the lookup, so -1205 and 1205 both read row 1205.
bool TaskInstance::IsCaptive(std::int64_t sprite_id) {
    // NPC rows are keyed by 32-bit ids: a larger magnitude names no row rather than wrapping onto one.
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    // Must precede the cast and the negation; -2147483648 is refused because its magnitude does
    // not fit in 32 bits.
    if (sprite_id > kMax || sprite_id < -kMax) return false;
    const auto key = static_cast<std::int32_t>(sprite_id < 0 ? -sprite_id : sprite_id);
    const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Npc>();
    const auto* row = table ? table.Find(key) : nullptr;
    return row != nullptr && row->type() == kCaptiveNpc;
}

// A null or a message of another type fails the cast and is ignored. For tasks that ask the
// server, NowTrackTaskInfo changes only when OnTraceDelegationTaskAck gets the answer.
void TaskInstance::TrackTask(const google::protobuf::Message* task) {
    const auto* row = dynamic_cast<const ExcelToProtobuf::Npc_task*>(task);
    if (row == nullptr) return;
    if (row->type() == kItemsTask) {
        // The task list shows where the item is sold; tracking asks the server nothing.
        (void)GetCityByNpcTaskNeedItem(row);
        return;
    }
    auto req = std::make_shared<msg::task::TraceDelegationTaskReq>();
    req->set_npctaskid(row->id());
    req->set_dialog(true);
    app::MessageSender::Send(msg::MsgCode::Msg_Task_TraceDelegationTaskReq, req);
}

const ExcelToProtobuf::Npc_task* TaskInstance::GetNpcTaskRunningByType(std::int32_t type) const {
    for (const auto& task : ListOrEmpty(list_).runningtasks()) {
        const auto* row = TaskRow(task.npctaskid());
        if (row != nullptr && row->type() == type) return row;
    }
    return nullptr;
}

// Looks at the first requirement only and returns the first city, in table order, that lists the
// item in spec_show.
const ExcelToProtobuf::City* TaskInstance::GetCityByNpcTaskNeedItem(const ExcelToProtobuf::Npc_task* task) {
    if (task == nullptr || task->require_size() == 0) return nullptr;
    const std::int32_t item = task->require(0).id();
    const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_City>();
    if (!table) return nullptr;
    for (const auto& city : table.Rows()) {
        if (std::find(city.spec_show().begin(), city.spec_show().end(), item) != city.spec_show().end()) return &city;
    }
    return nullptr;
}

bool TaskInstance::CheckTaskNeedMet(const msg::city::SingleTask& single_task) { return CheckNeed(single_task).met; }

std::array<std::int32_t, 3> TaskInstance::CheckTaskNeedMissing(const msg::city::SingleTask& single_task) {
    return CheckNeed(single_task).missing;
}

void TaskInstance::OnNpcTaskNtf(const MessagePtr& message) {
    const auto ntf = std::dynamic_pointer_cast<msg::map::NpcTaskNtf>(message);
    if (!ntf) return;
    // A newer offer from the same sprite replaces the older one.
    DicNpcTask[ntf->spriteid()] = ntf;
    app::GameInstance::Instance().RefreshAllTroop();
}

void TaskInstance::OnReceiveDelegationTaskAck(const MessagePtr& message) {
    const auto ack = std::dynamic_pointer_cast<msg::task::ReceiveDelegationTaskAck>(message);
    if (!ack) return;
    if (ack->code() != 0) {
        app::GameInstance::Instance().ShowTipError(ack->code());
        return;
    }
    // Holds the store until the method returns, so a reset during the publish cannot destroy it
    // midway.
    const auto keep = shared_from_this();
    // A successful ack without a list leaves no list, which the queries read as no tasks.
    list_ = ListOf(message, ack->has_delegationtasks(), ack->delegationtasks());
    core::EventManager::Instance().Publish(core::ReceiveDelegationTask);
}

void TaskInstance::OnFinishDelegationTaskAck(const MessagePtr& message) {
    const auto ack = std::dynamic_pointer_cast<msg::task::FinishDelegationTaskAck>(message);
    if (!ack) return;
    // A refused hand-in is no hand-in: the list stays and the dialogue plays no finish lines.
    if (ack->code() != 0) {
        app::GameInstance::Instance().ShowTipError(ack->code());
        return;
    }
    const auto keep = shared_from_this();
    list_ = ListOf(message, ack->has_delegationtasks(), ack->delegationtasks());
    core::EventManager::Instance().Publish(core::FinishDelegationTask);
}

// Unlike the other acks, a refusal shows no tip and still publishes: tracking is cleared while the
// list stays.
void TaskInstance::OnTraceDelegationTaskAck(const MessagePtr& message) {
    const auto ack = std::dynamic_pointer_cast<msg::task::TraceDelegationTaskAck>(message);
    if (!ack) return;
    const auto keep = shared_from_this();
    NowTrackTaskInfo = nullptr;
    if (ack->code() == 0) {
        list_ = ListOf(message, ack->has_delegationtasks(), ack->delegationtasks());
        // Shares the ack itself, so the tracked info survives later replacements of the list.
        if (ack->has_taskinfo()) NowTrackTaskInfo = TaskInfoPtr(message, &ack->taskinfo());
    }
    core::EventManager::Instance().Publish(core::TraceDelegationTask);
}

// Hands the global state the initialiser for this store; the handlers are registered when it runs,
// not here.
void TaskInstance::InstallHooks() {
    app::GameInstance::Instance().SetStoreInit(app::GameInstance::Store::TaskInstance, [] { Instance().Init(); });
}

}  // namespace features
