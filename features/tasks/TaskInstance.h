#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <tsl/ordered_map.h>

#include "protocol/city.pb.h"
#include "protocol/map.pb.h"
#include "protocol/task.pb.h"
#include "tables/city/City.pb.h"
#include "tables/task/Npc_task.pb.h"

namespace features {

// The delegation tasks that NPC troops hand out, as the server last sent them: each NPC's current
// offer (NpcTaskNtf, 5008), the player's running, failed and finished tasks and the last traced
// task (2306, 2308, 2310), with the rule queries of the NPC dialogue and the task list. Also holds
// the city task orders (DicTask) and their requirement check.
//
// Records are the received messages, shared and never edited. An absent task list reads as three
// empty lists. A task whose Npc_task row is missing has no kind: it matches no type and cannot be
// handed in. Main thread only. A reset (StateRegistry) drops the store, also from a subscriber of
// its own events: the running handler finishes on the old store.
class TaskInstance : public std::enable_shared_from_this<TaskInstance> {
public:
    using MessagePtr = std::shared_ptr<google::protobuf::Message>;
    using ListPtr = std::shared_ptr<const msg::task::DelegationTaskListInfo>;
    using TaskInfoPtr = std::shared_ptr<const msg::task::DelegationTaskInfo>;

    static TaskInstance& Instance();
    TaskInstance(const TaskInstance&) = delete;
    TaskInstance& operator=(const TaskInstance&) = delete;

    // NPC sprite id -> its last offer; never removed. taskId 0 counts as no offer.
    tsl::ordered_map<std::int64_t, std::shared_ptr<const msg::map::NpcTaskNtf>> DicNpcTask;
    TaskInfoPtr NowTrackTaskInfo;
    // The city task orders by taskId; filled by the city order screens.
    tsl::ordered_map<std::int64_t, msg::city::SingleTask> DicTask;

    const ListPtr& PlayerDelegationTaskListInfo() const { return list_; }
    // Stores the list; publishes nothing.
    void SetPlayerDelegationTaskListInfo(ListPtr list) { list_ = std::move(list); }

    // Registers the handlers of 5008, 2306, 2308 and 2310; again and again they stay registered once.
    void Init();

    // The first running task whose row has Type 2.
    TaskInfoPtr GetNowCaptiveTaskInfo() const;
    // The running task the NPC gave under its current offer; none without an offer.
    TaskInfoPtr GetDelegationTaskInfo(std::int64_t npc_id) const;
    // A running task of another NPC has the offered task's Type.
    bool IsNpcTaskSameType(std::int64_t npc_id) const;
    bool IsNpcTaskRuning(std::int64_t npc_id) const;
    // Running, and its items are held (Type 1) or the captive task's target is the own troop's
    // captive (any other Type).
    bool IsNpcTaskCanFinish(std::int64_t npc_id) const;
    bool IsNpcTaskFinish(std::int64_t npc_id) const;
    // The Npc row under |sprite_id| has Type 5; an id beyond the int32 range is no NPC.
    static bool IsCaptive(std::int64_t sprite_id);
    // Sends TraceDelegationTaskReq for an Npc_task row of any Type but 1; anything else sends nothing.
    void TrackTask(const google::protobuf::Message* task);
    // The row of the first running task of that Type; none when there is none.
    const ExcelToProtobuf::Npc_task* GetNpcTaskRunningByType(std::int32_t type) const;
    // The first City row (stored order) whose Spec_show holds the task's first required item.
    static const ExcelToProtobuf::City* GetCityByNpcTaskNeedItem(const ExcelToProtobuf::Npc_task* task);

    // Every Require entry of the order's Task row is held. An order without a Task row is unmet.
    static bool CheckTaskNeedMet(const msg::city::SingleTask& single_task);
    // The first unmet requirement as (held, needed, position); (0, 0, 0) when all are met and
    // (0, 0, -1) for an order without a Task row.
    static std::array<std::int32_t, 3> CheckTaskNeedMissing(const msg::city::SingleTask& single_task);

    // Fills the global state's store initialiser with this store.
    static void InstallHooks();

private:
    TaskInstance() = default;

    void OnNpcTaskNtf(const MessagePtr& message);
    void OnReceiveDelegationTaskAck(const MessagePtr& message);
    void OnFinishDelegationTaskAck(const MessagePtr& message);
    void OnTraceDelegationTaskAck(const MessagePtr& message);

    // The offered task id of the NPC; 0 without an entry.
    std::int32_t OfferOf(std::int64_t npc_id) const;
    const ExcelToProtobuf::Npc_task* TaskRow(std::int32_t id) const;

    ListPtr list_;
};

}  // namespace features
