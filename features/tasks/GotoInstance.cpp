/*
 * Leads the player to the place where a chapter task is done. SendGoto either hands a fixed button
 * chain to GuideInstance or asks the server for the target, whose answer fills the target fields.
 * Moving the joystick drops part of that state, and Clear drops more of it when the goto ends.
 * InstallHooks ties the store to the guide and chapter task stores, which reach it only through
 * those hooks.
 */
#include "features/tasks/GotoInstance.h"

#include <array>
#include <string>

#include "app/network/NetworkManager.h"
#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/tables/TableRows.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/heroes/TroopInstance.h"
#include "features/tasks/ChapterTaskInstance.h"
#include "features/tasks/GuideInstance.h"
#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/MsgCode.h"
#include "protocol/map.pb.h"
#include "tables/task/Chapter_task.pb.h"

namespace features {
namespace {

using Action = core::MyEventAction<GotoInstance::MessagePtr>;

std::shared_ptr<GotoInstance>& Slot() {
    static std::shared_ptr<GotoInstance> slot;
    return slot;
}

constexpr std::int32_t kHeroLevelTaskType = 4102;

}  // namespace

GotoInstance& GotoInstance::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new GotoInstance());
        platform::StateRegistry::Register("features.GotoInstance", [] { Slot().reset(); });
    }
    return *slot;
}

void GotoInstance::Init() {
    const auto self = shared_from_this();
    app::NetworkManager::Instance().RegisterReceivePBCallBack(msg::MsgCode::Msg_Map_GoToTaskAck,
                                                              Action::Bind<&GotoInstance::OnGoToTaskAck>(self));
    core::EventManager::Instance().Subscribe(core::JoystickMove, core::MyEventAction<>::Bind<&GotoInstance::JoystickMove>(self));
    // Read once here, so a later change of the switch takes effect at the next Init.
    AutoInteractive = app::GameInstance::Instance().GetSwitch("task_auto_finish");
}

void GotoInstance::SendGoto(std::int32_t taskId) {
    // Has to come before the chain search: ShowGuide_Btn returns at once unless this flag is set,
    // and clears it when it goes ahead.
    ReadyToGoto = true;
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Chapter_task>(taskId);
    // An unknown task gets type 0, which no chain has, so it goes to the server like any task
    // without a chain.
    const std::int32_t type = row != nullptr ? row->type() : 0;
    for (const auto& chain : GotoInstance::kScreenChains) {
        if (chain.type != type) continue;
        // Stored before the guide starts, so the task id is already there when the troop screen is
        // reached.
        if (type == kHeroLevelTaskType) heroes::TroopInstance::Instance().showTaskId = taskId;
        const auto& b = chain.buttons;
        GuideInstance::Instance().ShowGuide_Btn(b[0], b[1], b[2], b[3], 0, 0);
        return;
    }
    GotoTaskId = taskId;
    auto req = std::make_shared<msg::map::GoToTaskReq>();
    req->set_taskid(taskId);
    app::MessageSender::Send(msg::MsgCode::Msg_Map_GoToTaskReq, req);
}

// The target position and ReadyToGoto keep their values; an object id of 0 is what marks the
// target as gone.
void GotoInstance::Clear() {
    AutoGoing = false;
    IsMoving = false;
    GotoTaskId = 0;
    CityCfgId = 0;
    TargetSpriteId = 0;
    TargetSpriteId_Show = 0;
}

void GotoInstance::JoystickMove() {
    // TargetSpriteId_Show is left alone, so the locator keeps pointing at the target while the
    // player steers.
    TargetSpriteId = 0;
    AutoGoing = false;
}

void GotoInstance::OnGoToTaskAck(const MessagePtr& message) {
    const auto* ack = dynamic_cast<const msg::map::GoToTaskAck*>(message.get());
    if (ack == nullptr) return;
    TargetSpriteId = ack->spriteid();
    TargetSpriteId_Show = ack->spriteid();
    CityCfgId = ack->citycfgid();
    TargetPosX = ack->posx();
    TargetPosZ = ack->posz();
}

void GotoInstance::InstallHooks() {
    app::GameInstance::Instance().SetStoreInit(app::GameInstance::Store::GotoInstance, [] { Instance().Init(); });
    auto& guide = GuideInstance::Instance().hooks();
    // The guide store reads the flag through these two hooks and so needs no knowledge of this
    // class.
    guide.readyToGoto = [] { return Instance().ReadyToGoto; };
    guide.clearReadyToGoto = [] { Instance().ReadyToGoto = false; };
    ChapterTaskInstance::Instance().hooks().gotoClear = [] { Instance().Clear(); };
}

}  // namespace features
