/*
 * Holds the latest player values pushed by the server and answers level questions from
 * Table_Player_level. Init binds the notice handler, which compares each notice with the fields
 * still holding the previous one, then overwrites them and publishes events. Zero, or an empty
 * name, stands for a value not yet received, so the first notice raises no power tip, rename or
 * experience event. The experience queries treat a row's exp as the total at which that level
 * starts.
 */
#include "app/state/PlayerInfoInstance.h"

#include <limits>

#include "app/network/NetworkManager.h"
#include "app/state/GameInstance.h"
#include "app/state/TipRootHook.h"
#include "app/state/WorldObject.h"
#include "app/tables/TableManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "platform/engine/Debug.h"
#include "platform/runtime/DroppedOnReset.h"
#include "protocol/MsgCode.h"
#include "protocol/player.pb.h"
#include "tables/city/Player_level.pb.h"

namespace app {
namespace {

tables::Table<ExcelToProtobuf::Table_Player_level> Levels() {
    return TableManager::Instance().GetTable<ExcelToProtobuf::Table_Player_level>();
}

// The level's row; none (and a log line) for a level the table does not have.
const ExcelToProtobuf::Player_level* LevelRow(const tables::Table<ExcelToProtobuf::Table_Player_level>& levels,
                                              std::int32_t level) {
    const auto* row = levels.Find(level);
    if (row == nullptr) engine::Debug::LogWarning("Table_Player_level has no level " + std::to_string(level));
    return row;
}

}  // namespace

PlayerInfoInstance& PlayerInfoInstance::Instance() {
    return platform::DroppedOnReset<PlayerInfoInstance>::Instance(
        "app.PlayerInfoInstance", [] { return std::unique_ptr<PlayerInfoInstance>(new PlayerInfoInstance()); });
}

void PlayerInfoInstance::Init() {
    NetworkManager::Instance().RegisterReceivePBCallBack(
        msg::MsgCode::Msg_Player_PlayerBasicNtf,
        core::MyEventAction<std::shared_ptr<google::protobuf::Message>>::Bind<&PlayerInfoInstance::OnPlayerBasicNtf>(this));
}

void PlayerInfoInstance::OnPlayerBasicNtf(const std::shared_ptr<google::protobuf::Message>& message) {
    auto ntf = std::dynamic_pointer_cast<msg::player::PlayerBasicNtf>(message);
    if (!ntf) return;
    auto& bus = core::EventManager::Instance();

    // The arena hook runs before any field changes, the city hook after the name but before level,
    // experience and power.
    if (hooks_.arena) hooks_.arena(ntf->arenalevel(), ntf->arenastage());
    // Must precede the store to FamilyPower below: 1000 followed by 1200 shows the tip with both
    // numbers, 1000 followed by 900 shows none.
    if (FamilyPower != 0 && ntf->power() > FamilyPower) TipRootHook::Current().ShowPowerUp(FamilyPower, ntf->power());
    const bool renamed = !PlayerName.empty() && PlayerName != ntf->playername();
    PlayerName = ntf->playername();
    if (renamed) bus.Publish(core::PlayerNameChange);
    if (hooks_.reviveCity) hooks_.reviveCity(ntf->maincityid());

    const std::int32_t oldLevel = FamilyLevel;
    const std::int64_t oldExp = FamilyExp;
    FamilyLevel = ntf->level();
    FamilyExp = ntf->exp();
    FamilyPower = ntf->power();
    FamilyLevelRewardGeted = ntf->havereceivelevel();

    // The event goes out even when the level is unchanged, since experience alone may have moved.
    if (oldLevel != 0 && FamilyLevel != 0) {
        auto& game = GameInstance::Instance();
        if (oldLevel != FamilyLevel && game.OwnPlayerTroopData()) {
            // Set before RefreshAllTroop so that the redraw can pick up the new level.
            game.OwnPlayerTroopData()->level = FamilyLevel;
            game.RefreshAllTroop();
        }
        bus.Publish<std::int32_t, std::int32_t, std::int64_t, std::int64_t>(core::GetClanExpTip, oldLevel, FamilyLevel,
                                                                            oldExp, FamilyExp);
    }
    CanFreeHangOut = ntf->canfreehangout();
    bus.Publish(core::PlayerFamilyInfo);
    // Comes after the fields are stored, because RedPointInstance answers this event by reading
    // FamilyLevel and FamilyLevelRewardGeted.
    bus.Publish(core::RefreshRedPoint);
}

std::int64_t PlayerInfoInstance::GetFamilyExpNeed(std::int32_t level) const {
    const auto levels = Levels();
    if (levels.Count() == 0) return 0;
    // Answered before the look-up of level + 1, which would log a missing row for the top level.
    if (level == levels.RowAt(levels.Count() - 1).id()) return 0;
    const auto* row = LevelRow(levels, level);
    // The level after it is the next key, level + 1.
    const auto* next = row == nullptr || level == std::numeric_limits<std::int32_t>::max() ? nullptr : LevelRow(levels, level + 1);
    if (row == nullptr || next == nullptr) return 0;
    // With exp 500 at this level and 800 at the next, the result is 300.
    return static_cast<std::int64_t>(next->exp()) - static_cast<std::int64_t>(row->exp());
}

std::int64_t PlayerInfoInstance::GetFamilyExpNow() const {
    // With FamilyExp 650 and a row exp of 500 the result is 150; a level without a row gives 0.
    const auto* row = LevelRow(Levels(), FamilyLevel);
    if (row == nullptr) return 0;
    // Wraps rather than overflowing for an experience the server sent far out of range.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(FamilyExp) - static_cast<std::uint64_t>(row->exp()));
}

std::int32_t PlayerInfoInstance::GetFamilyMaxLevel() const {
    const auto levels = Levels();
    return levels.Count() == 0 ? 0 : levels.RowAt(levels.Count() - 1).id();
}

std::int32_t PlayerInfoInstance::GetEquipNeedLevel(std::int32_t equip_level) const {
    const auto levels = Levels();
    // With Equip_level 1, 1, 2 under keys 1, 2, 3, a request for 2 returns 3.
    for (std::size_t i = 0; i < levels.Count(); ++i) {
        if (levels.RowAt(i).equip_level() >= equip_level) return levels.KeyAt(i);
    }
    return 0;
}

}  // namespace app
