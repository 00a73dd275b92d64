/*
 * Keeps the player's arena level, stage and claimed reward ids in step with the server, and
 * answers rank and reward questions from them. Server messages reach the three handlers that Init
 * registers; these write the fields, publish events and hand a paid reward to the showReward hook.
 * The reward and current-rank queries look up the table row for the stored level and stage, then
 * work back to the rows already passed. Other modules reach the store through the callbacks set by
 * InstallHooks.
 */
#include "features/arena/ArenaInstance.h"

#include <algorithm>
#include <limits>

#include "app/network/NetworkManager.h"
#include "app/state/GameInstance.h"
#include "app/state/PlayerInfoInstance.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "tables/combat/ArenaRows.h"
#include "ui/UIKitHooks.h"

namespace features {
namespace {

using tables::ArenaRows;
using Action = core::MyEventAction<ArenaInstance::MessagePtr>;

// Instance and the reset callback share this one pointer; once it is emptied, the next Instance
// call builds a fresh store with level, stage and claims at their defaults.
std::shared_ptr<ArenaInstance>& Slot() {
    static std::shared_ptr<ArenaInstance> slot;
    return slot;
}

ArenaRows::TableType Arenas() { return app::TableRows::TryGet<ExcelToProtobuf::Table_Arena>(); }

// A row of the table shared with the table's data.
ArenaInstance::RowPtr Share(const ArenaRows::TableType& table, const ExcelToProtobuf::Arena* row) {
    if (row == nullptr) return nullptr;
    // The aliasing constructor points at the row but holds a reference on the table's data, so
    // keeping a single row keeps that data alive.
    return ArenaInstance::RowPtr(table.Shared(), row);
}

bool Claimed(const std::vector<std::int32_t>& ids, std::int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::string Local(const std::string& key) { return app::TableManager::Instance().GetLocalString(key); }

}  // namespace

// UIKitHooks::Current is asked at each call, not captured, so the pop-up installed at that moment
// is used.
ArenaInstance::Hooks::Hooks()
    : showReward([](const std::map<std::int32_t, std::int32_t>& rewards) { ui::UIKitHooks::Current().showReward(rewards); }) {}

ArenaInstance& ArenaInstance::Instance() {
    auto& slot = Slot();
    if (!slot) {
        // The private constructor rules out make_shared. Handing the pointer to a shared_ptr also
        // sets up shared_from_this, which Init and two of the handlers depend on.
        slot.reset(new ArenaInstance());
        platform::StateRegistry::Register("features.ArenaInstance", [] { Slot().reset(); });
    }
    return *slot;
}

void ArenaInstance::Init() {
    auto& network = app::NetworkManager::Instance();
    const auto self = shared_from_this();
    network.RegisterReceivePBCallBack(msg::MsgCode::Msg_City_EnterArenaAck, Action::Bind<&ArenaInstance::OnEnterArenaAck>(self));
    network.RegisterReceivePBCallBack(msg::MsgCode::Msg_City_ArenaRewardInfoNtf,
                                      Action::Bind<&ArenaInstance::OnArenaRewardInfoNtf>(self));
    network.RegisterReceivePBCallBack(msg::MsgCode::Msg_City_ArenaRewardGetAck,
                                      Action::Bind<&ArenaInstance::OnArenaRewardGetAck>(self));
}

void ArenaInstance::SetArenaStage(std::int32_t stage) {
    arena_stage = stage;
    const auto table = Arenas();
    // Going from level 2 stage 3 to level 3 stage 1 with the stage written first would look up
    // level 2 stage 1, and the later level write would leave NowArena there. Without a table or a
    // matching row NowArena becomes null instead of keeping the old row.
    NowArena = table ? Share(table, ArenaRows::Current(table, arena_level, arena_stage)) : nullptr;
}

ArenaInstance::RowPtr ArenaInstance::findCurrentArena() const {
    const auto table = Arenas();
    if (!table) return nullptr;
    const auto* current = ArenaRows::Current(table, arena_level, arena_stage);
    if (current == nullptr) return nullptr;
    return Share(table, ArenaRows::CurrentMilestone(table, ArenaRows::Previous(table, *current)));
}

bool ArenaInstance::hasRewardGet() const {
    const auto table = Arenas();
    if (!table) return false;
    const auto* current = ArenaRows::Current(table, arena_level, arena_stage);
    const auto* previous = current == nullptr ? nullptr : ArenaRows::Previous(table, *current);
    if (previous == nullptr) return false;
    // Rows are compared by order, not by position in the table. With the previous row at order 6,
    // an unclaimed reward row of order 4 or 6 answers true, while one of order 7 does not.
    for (const auto& row : table.Rows()) {
        if (row.order() <= previous->order() && row.rankstar_reward_size() > 0 && !Claimed(arenaCfgIds, row.id())) {
            return true;
        }
    }
    return false;
}

bool ArenaInstance::CheckRewardCanGet(std::int32_t order) const {
    const auto table = Arenas();
    if (!table) return false;
    const auto* current = ArenaRows::Current(table, arena_level, arena_stage);
    // The row the player stands on is not passed yet: at order 7, order 6 can qualify but 7 and
    // above cannot.
    if (current == nullptr || order >= current->order()) return false;
    for (const auto& row : table.Rows()) {
        if (row.order() == order && row.rankstar_reward_size() > 0 && !Claimed(arenaCfgIds, row.id())) return true;
    }
    return false;
}

// Values up to 9999, negative ones included, are printed in full. 12345 gives unit 1000, whole 12
// and remainder 345, which divided by 100 is 3, hence 12.3K. Cutting instead of rounding keeps
// 999999 at 999.9K, so 1000K never appears.
std::string ArenaInstance::ShowPower(std::int64_t power) {
    if (power <= 9999) return std::to_string(power);
    const bool thousands = power <= 999999;
    const std::int64_t unit = thousands ? 1000 : 1000000;
    const std::int64_t whole = power / unit;
    const std::int64_t tenth = (power % unit) / (unit / 10);
    const char* suffix = thousands ? "K" : "M";
    return tenth == 0 ? std::to_string(whole) + suffix : std::to_string(whole) + "." + std::to_string(tenth) + suffix;
}

std::string ArenaInstance::GetArenaNowRank() const {
    const auto row = findCurrentArena();
    return row ? Local(ArenaRows::OnlyRankKey(row->rank())) : std::string();
}

std::string ArenaInstance::GetArenaNowGrade() const {
    const auto row = findCurrentArena();
    return row ? Local(ArenaRows::GradeKey(row->grade())) : std::string();
}

std::string ArenaInstance::GetArenaName(std::int32_t level, std::int32_t stage) {
    return Local(ArenaRows::RankKey(level)) + " " + Local(ArenaRows::GradeKey(stage));
}

std::string ArenaInstance::GetArenaName(const ExcelToProtobuf::Arena& row) { return GetArenaName(row.rank(), row.grade()); }

void ArenaInstance::OnEnterArenaAck(const MessagePtr& message) {
    const auto ack = std::dynamic_pointer_cast<msg::city::EnterArenaAck>(message);
    if (!ack) return;
    const auto keep = shared_from_this();  // a subscriber may reset the process state
    // Published before the new level and stage are stored, so a subscriber that runs within this
    // call still reads the previous ones.
    core::EventManager::Instance().Publish(core::GuideUINewPlayerMove);
    SetArenaLevel(ack->level());
    SetArenaStage(ack->stage());
}

void ArenaInstance::OnArenaRewardInfoNtf(const MessagePtr& message) {
    const auto ntf = std::dynamic_pointer_cast<msg::city::ArenaRewardInfoNtf>(message);
    if (!ntf) return;
    // The list is replaced, not merged: an id missing from the message counts as unclaimed again,
    // and an empty message clears the claims.
    arenaCfgIds.assign(ntf->arenacfgids().begin(), ntf->arenacfgids().end());
}

void ArenaInstance::OnArenaRewardGetAck(const MessagePtr& message) {
    const auto ack = std::dynamic_pointer_cast<msg::city::ArenaRewardGetAck>(message);
    if (!ack) return;
    // A non-zero code leaves the claimed ids as they were and publishes no event.
    if (ack->code() != 0) {
        app::GameInstance::Instance().ShowTipError(ack->code());
        return;
    }
    const auto keep = shared_from_this();
    arenaCfgIds.assign(ack->arenacfgids().begin(), ack->arenacfgids().end());
    // The claimed ids are already replaced here, so a subscriber that asks hasRewardGet gets the
    // answer after the claim. The qualified name is the event id, not the integer field of the
    // same name.
    core::EventManager::Instance().Publish(core::ArenaRewardLevelShow);
    const auto table = Arenas();
    const auto* row = table ? table.Find(ack->arenacfgid()) : nullptr;
    if (row == nullptr) return;
    // An item named twice in the row pays the sum of its amounts.
    std::map<std::int32_t, std::int32_t> rewards;
    for (const auto& entry : row->rankstar_reward()) {
        auto& amount = rewards[entry.id()];
        // A new entry starts at 0. Overflow needs two numbers of the same sign, so the sign of the
        // added count tells which limit applies: 2147483000 plus 1000 stops at 2147483647.
        if (__builtin_add_overflow(amount, entry.count(), &amount)) {
            amount = entry.count() > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
        }
    }
    hooks_.showReward(rewards);
}

// The callbacks fetch Instance anew whenever they run; a captured reference would dangle once a
// reset dropped the store.
void ArenaInstance::InstallHooks() {
    app::GameInstance::Instance().SetStoreInit(app::GameInstance::Store::ArenaInstance, [] { Instance().Init(); });
    app::PlayerInfoInstance::Instance().hooks().arena = [](std::int32_t level, std::int32_t stage) {
        auto& arena = Instance();
        arena.SetArenaLevel(level);
        arena.SetArenaStage(stage);
    };
    auto& kit = ui::UIKitHooks::Current();
    kit.arenaNowRank = [] { return Instance().GetArenaNowRank(); };
    kit.arenaNowGrade = [] { return Instance().GetArenaNowGrade(); };
}

}  // namespace features
