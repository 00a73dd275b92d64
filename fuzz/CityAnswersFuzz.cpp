// The game server's answers to the city service screens (soldier offer and recruitment, forge,
// task orders and delivery), as the network dispatch hands them over to open screens made without
// their templates and without config rows. None may crash; the offer and the order list hold only what an answer carried.
//
// Input: one byte choosing the message code, then the message's protobuf bytes.
#include <cstddef>
#include <cstdint>
#include <memory>

#include <google/protobuf/message.h>

#include "app/state/MessageSender.h"
#include "app/tables/MemoryTableSource.h"
#include "app/tables/TableManager.h"
#include "core/EventManager.h"
#include "features/cityservices/ui/UIBlacksmithShop.h"
#include "features/cityservices/ui/UIPlantTaskOrder_New.h"
#include "features/cityservices/ui/UIRecruitSoldier.h"
#include "features/heroes/TroopInstance.h"
#include "features/tasks/TaskInstance.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzScreen.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/MsgCode.h"
#include "protocol/MsgFactory.h"
#include "protocol/city.pb.h"

namespace {

using msg::MsgCode;

constexpr std::int32_t kCodes[] = {
    MsgCode::Msg_City_RecruitSoldierListAck, MsgCode::Msg_City_RecruitSoldierAck, MsgCode::Msg_City_ForgeEquipAck,
    MsgCode::Msg_City_TaskListAck,           MsgCode::Msg_City_TaskFinishAck,
};

using fuzzsupport::OpenScreen;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::int32_t code = kCodes[data[0] % (sizeof kCodes / sizeof kCodes[0])];
    std::shared_ptr<google::protobuf::Message> message = msg::MsgFactory::Instance().CreateShared(code);
    if (!message || !message->ParseFromArray(data + 1, static_cast<int>(size - 1))) return 0;

    platform::StateRegistry::ResetAll();
    engine::LogCapture quiet;  // no rows: every lookup reads as none, every text as its key
    auto tables = std::make_shared<app::MemoryTableSource>();
    for (const char* texts : {"Table_Localzh", "Table_Localen"}) tables->assets[texts] = std::string();
    app::TableManager::Instance().SetAssetSource(tables);
    app::MessageSender::SetHook([](std::int32_t, std::shared_ptr<const google::protobuf::Message>, app::NetworkType) {});
    auto recruit = OpenScreen<features::cityservices::UIRecruitSoldier>("UIRecruitSoldier");
    auto forge = OpenScreen<features::cityservices::UIBlacksmithShop>("UIBlacksmithShop");
    auto orders = OpenScreen<features::cityservices::UIPlantTaskOrder_New>("UIPlantTaskOrder_New");
    auto& troops = features::heroes::TroopInstance::Instance();
    troops.ListRecruitSoldierChoose = {1, 2, 3};

    core::EventManager::Instance().Publish<std::shared_ptr<google::protobuf::Message>>(code, message);

    if (code == MsgCode::Msg_City_RecruitSoldierListAck) {
        const auto& ack = static_cast<const msg::city::RecruitSoldierListAck&>(*message);
        if (ack.code() == 0) FUZZ_CHECK(troops.DicRecruitSoldierInfo.size() == static_cast<std::size_t>(ack.soldiers().size()));
    }
    if (code == MsgCode::Msg_City_TaskListAck) {
        const auto& ack = static_cast<const msg::city::TaskListAck&>(*message);
        FUZZ_CHECK(features::TaskInstance::Instance().DicTask.size() <= static_cast<std::size_t>(ack.tasks_size()));
    }
    // A second answer of the same kind meets the state the first one left.
    core::EventManager::Instance().Publish<std::shared_ptr<google::protobuf::Message>>(code, message);
    for (auto* go : {recruit->gameObject().get(), forge->gameObject().get(), orders->gameObject().get()}) {
        engine::EngineObject::Destroy(go->shared());
    }
    app::MessageSender::SetHook(nullptr);
    platform::StateRegistry::ResetAll();
    return 0;
}
