// The game server's world-map notices (sprites with their type info, removals, moves, routes,
// placements, power, city and battle notices) handled on an entered world map. None may crash; a
// route longer than the cap is never set.
//
// Input: one byte choosing the message code, then the message's protobuf bytes.
#include <cstddef>
#include <cstdint>
#include <memory>

#include <google/protobuf/message.h>
#include <nlohmann/json.hpp>

#include "app/scene/MapManager.h"
#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/tables/MemoryTableSource.h"
#include "app/tables/TableManager.h"
#include "core/EventManager.h"
#include "fuzz/FuzzCheck.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/SceneManager.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/MsgCode.h"
#include "protocol/MsgFactory.h"
#include "world/map/MapHandlers.h"
#include "world/map/WorldMapInstall.h"
#include "world/map/WorldMapModule.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/MapObject.h"
#include "world/objects/WorldObjects.h"

namespace {

// A world map entered on an empty scene with empty tables.
bool EnterMap() {
    platform::StateRegistry::ResetAll();
    auto tables = std::make_shared<app::MemoryTableSource>();
    for (const char* empty : {"Table_Const", "Table_Audio", "Table_Target_priority", "Table_Monster", "Table_City",
                              "Table_Item", "Table_Soldier", "Table_Localen"}) {
        tables->assets[empty] = "";
    }
    app::TableManager::Instance().SetAssetSource(tables);
    engine::SceneManager::Instance().SetSceneSource([](const std::string&) {
        return std::make_shared<const nlohmann::json>(nlohmann::json::parse(R"({"roots": [{"name": "MovableObject"}]})"));
    });
    app::MessageSender::SetHook([](std::int32_t, std::shared_ptr<const google::protobuf::Message>, app::NetworkType) {});
    world::InstallWorldMap();
    app::GameInstance::Instance().hooks().mainTroopId = [] { return std::int64_t{20001}; };
    app::MapManager::Instance().TravelToScene("TheWorld", false);
    for (int i = 0; i < 120 && !world::WorldMapModule::Current(); ++i) engine::FrameLoop::Instance().Step(1.0f / 60.0f);
    return world::WorldMapModule::Current() != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::LogCapture quiet;
    static const bool entered = EnterMap();
    FUZZ_CHECK(entered);
    static int runs = 0;
    if (++runs % 256 == 0) world::WorldObjects::DestroyAll();  // keeps the map small
    if (size < 1) return 0;
    const auto& codes = app::GameInstance::WorldMapNoticeCodes();
    const std::int32_t code = codes[data[0] % codes.size()];
    std::shared_ptr<google::protobuf::Message> message = msg::MsgFactory::Instance().CreateShared(code);
    if (!message || !message->ParseFromArray(data + 1, static_cast<int>(size - 1))) return 0;
    core::EventManager::Instance().Publish<std::shared_ptr<google::protobuf::Message>>(code, message);
    engine::FrameLoop::Instance().Step(1.0f / 60.0f);
    for (const auto& [id, object] : app::GameInstance::Instance().allWorldObjDics) {
        FUZZ_CHECK(object && object->id == id);
        if (const auto* map = world::MapSide(object); map && map->ControlCharacterMovement &&
                                                      map->ControlCharacterMovement->pathPoints) {
            FUZZ_CHECK(map->ControlCharacterMovement->pathPoints->size() <=
                       static_cast<std::size_t>(world::MapHandlers::kMaxPathPoints) + 1);
        }
    }
    return 0;
}
