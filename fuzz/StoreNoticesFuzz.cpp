// The game server's notices and answers to the arena, city, guide, chapter task and delegation
// task stores, as the network dispatch hands them over, followed by the stores' queries. None may
// crash; the stores' lists hold only what a notice carried.
//
// Input: one byte choosing the message code, then the message's protobuf bytes.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include <google/protobuf/message.h>

#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "core/EventManager.h"
#include "features/arena/ArenaInstance.h"
#include "features/city/CityInstance.h"
#include "features/tasks/ChapterTaskInstance.h"
#include "features/tasks/GuideInstance.h"
#include "features/tasks/TaskInstance.h"
#include "fuzz/FuzzCheck.h"
#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/MsgCode.h"
#include "protocol/MsgFactory.h"
#include "protocol/map.pb.h"

namespace {

using msg::MsgCode;

// The first input byte picks one of these codes and the rest is parsed as that code's message.
// Only a body that parses goes further: process state is reset, the five stores are initialised,
// the message is published once, and the queries run over whatever it left behind. Adding or
// reordering entries changes which message a saved input selects.
constexpr std::int32_t kCodes[] = {
    MsgCode::Msg_City_EnterArenaAck,       MsgCode::Msg_City_ArenaRewardInfoNtf,
    MsgCode::Msg_City_ArenaRewardGetAck,   MsgCode::Msg_Map_AirDropCityNtf,
    MsgCode::Msg_Map_VisitCityListNtf,     MsgCode::Msg_Map_CityOwnerNtf,
    MsgCode::Msg_Player_GuideNtf,          MsgCode::Msg_Task_ChapterTaskListNtf,
    MsgCode::Msg_Task_ChapterTaskGetRewardAck, MsgCode::Msg_Map_NpcTaskNtf,
    MsgCode::Msg_Task_ReceiveDelegationTaskAck, MsgCode::Msg_Task_FinishDelegationTaskAck,
    MsgCode::Msg_Task_TraceDelegationTaskAck,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // With 13 codes, a first byte of 14 gives index 1, ArenaRewardInfoNtf, so every byte value
    // selects a valid entry.
    const std::int32_t code = kCodes[data[0] % (sizeof kCodes / sizeof kCodes[0])];
    std::shared_ptr<google::protobuf::Message> message = msg::MsgFactory::Instance().CreateShared(code);
    // A one-byte input leaves an empty body, which protobuf reads as a message with its fields at
    // their defaults. Returning here needs no cleanup, because no hook is set yet.
    if (!message || !message->ParseFromArray(data + 1, static_cast<int>(size - 1))) return 0;

    // The reset comes before the references below are taken, so each store starts without state
    // from an earlier input.
    platform::StateRegistry::ResetAll();
    engine::LogCapture quiet;  // no tables are loaded: every row lookup reads as none
    // Requests the stores send while handling the notice are dropped here.
    app::MessageSender::SetHook([](std::int32_t, std::shared_ptr<const google::protobuf::Message>, app::NetworkType) {});
    auto& arena = features::ArenaInstance::Instance();
    auto& city = features::CityInstance::Instance();
    auto& guide = features::GuideInstance::Instance();
    auto& chapters = features::ChapterTaskInstance::Instance();
    auto& tasks = features::TaskInstance::Instance();
    arena.hooks().showReward = [](const std::map<std::int32_t, std::int32_t>&) {};
    arena.Init();
    city.Init();
    guide.Init();
    chapters.Init();
    tasks.Init();

    // The check and queries below read the stores straight away, so the handlers must have run by
    // the time this returns.
    core::EventManager::Instance().Publish<std::shared_ptr<google::protobuf::Message>>(code, message);

    if (code == MsgCode::Msg_Map_AirDropCityNtf) {
        // The cast relies on the factory having built the message for this same code. Sizes must
        // match exactly: a notice with three cities, even repeated ones, must leave three entries.
        FUZZ_CHECK(city.AirdropCityList.size() == static_cast<std::size_t>(
                                                      static_cast<const msg::map::AirDropCityNtf&>(*message).citys_size()));
    }
    (void)arena.findCurrentArena();
    (void)arena.hasRewardGet();
    (void)city.GetAllRegionIDInKingdom(1);
    (void)guide.GetNewPlayerNowGuideId();
    (void)guide.DoNewPlayerGuide();
    (void)chapters.CheckChapterFinish(chapters.NowChapterNumber);
    // The queries run while the map is being iterated, so they must not add or remove entries in
    // it.
    for (const auto& [npc, offer] : tasks.DicNpcTask) {
        (void)offer;
        (void)tasks.IsNpcTaskCanFinish(npc);
        (void)tasks.IsNpcTaskSameType(npc);
        (void)features::TaskInstance::IsCaptive(npc);
    }
    (void)tasks.GetNowCaptiveTaskInfo();
    app::MessageSender::SetHook(nullptr);
    platform::StateRegistry::ResetAll();
    return 0;
}
