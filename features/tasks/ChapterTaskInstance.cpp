/*
 * Keeps the player's chapter task state in step with the server and derives from it what screens
 * ask for: chapter progress, task texts and the one-time chapter tip. A list notice replaces both
 * task maps and picks the current chapter. A claim answer then changes single entries and, for a
 * chapter row, moves on to the next chapter. A chapter row that stands in FinishTasks with false
 * is a chapter whose reward waits to be claimed; both handlers can add it through
 * MarkChapterWaiting. Init has to run before an answer can arrive here.
 */
#include "features/tasks/ChapterTaskInstance.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/network/NetworkManager.h"
#include "app/state/GameInstance.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIComponent.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/city/CityInstance.h"
#include "features/items/ItemInstance.h"
#include "features/items/RewardInstance.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/tasks/TaskInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/MsgCode.h"
#include "protocol/task.pb.h"
#include "tables/city/City.pb.h"
#include "tables/combat/ArenaRows.h"
#include "ui/UIKitHooks.h"

namespace features {
namespace {

using Action = core::MyEventAction<ChapterTaskInstance::MessagePtr>;
using ExcelToProtobuf::Chapter_task;
using ExcelToProtobuf::Table_Chapter_task;

// Used with the player's kingdom id to pick the city that a type 7003 task names.
constexpr std::int32_t kCityOfKingdomType = 5;

// Holds the store in a shared_ptr because Init and the handlers call shared_from_this, which needs
// a shared owner.
std::shared_ptr<ChapterTaskInstance>& Slot() {
    static std::shared_ptr<ChapterTaskInstance> slot;
    return slot;
}

tables::Table<Table_Chapter_task> Chapters() { return app::TableRows::TryGet<Table_Chapter_task>(); }

// The table mixes two kinds of rows: order 0 stands for the chapter itself, any other order for a
// task inside it.
bool IsChapterRow(const Chapter_task& row) { return row.order() == 0; }

// Reads the last stored row instead of searching for the highest number, so the table has to keep
// its chapters in ascending order. A missing or empty table gives 0.
std::int32_t LastChapter(const tables::Table<Table_Chapter_task>& table) {
    return table && table.Count() > 0 ? table.RowAt(table.Count() - 1).chapter() : 0;
}

// A protobuf map keeps no order: its entries are taken by ascending key.
template <class Map, class Out>
void CopySorted(const Map& from, Out& to) {
    // Copied as pairs with a plain key type, because the map's own entries have a const key that
    // std::sort could not move.
    std::vector<std::pair<typename Map::key_type, typename Map::mapped_type>> entries(from.begin(), from.end());
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The target is replaced, not merged: a task that the notice no longer lists disappears from
    // the store.
    to.clear();
    for (const auto& [key, value] : entries) to.emplace(key, value);
}

std::string Local(const std::string& key) { return app::TableManager::Instance().GetLocalString(key); }

}  // namespace

ChapterTaskInstance::Hooks::Hooks() : gotoClear([] {}) {}

ChapterTaskInstance& ChapterTaskInstance::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new ChapterTaskInstance());
        // The reset only empties the slot; the next Instance() call builds a fresh store, whose
        // handlers are registered once Init runs on it.
        platform::StateRegistry::Register("features.ChapterTaskInstance", [] { Slot().reset(); });
    }
    return *slot;
}

void ChapterTaskInstance::Init() {
    auto& network = app::NetworkManager::Instance();
    const auto self = shared_from_this();
    network.RegisterReceivePBCallBack(msg::MsgCode::Msg_Task_ChapterTaskListNtf,
                                      Action::Bind<&ChapterTaskInstance::OnChapterTaskListNtf>(self));
    network.RegisterReceivePBCallBack(msg::MsgCode::Msg_Task_ChapterTaskGetRewardAck,
                                      Action::Bind<&ChapterTaskInstance::OnChapterTaskGetRewardAck>(self));
}

bool ChapterTaskInstance::CheckChapterFinish(std::int32_t chapter) const {
    const auto table = Chapters();
    if (!table) return true;
    for (const auto& row : table.Rows()) {
        if (row.chapter() != chapter || IsChapterRow(row)) continue;
        // An entry with false is finished but not claimed, so it holds the chapter back just like
        // an absent one.
        const auto found = FinishTasks.find(row.id());
        if (found == FinishTasks.end() || !found->second) return false;
    }
    return true;
}

std::array<std::int32_t, 2> ChapterTaskInstance::GetChapterProgress(std::int32_t chapter) const {
    std::array<std::int32_t, 2> progress{0, 0};
    const auto table = Chapters();
    if (!table) return progress;
    for (const auto& row : table.Rows()) {
        if (row.chapter() != chapter || IsChapterRow(row)) continue;
        // The total counts before the claim is checked: a chapter with five task rows, three of
        // them claimed, gives {3, 5}.
        ++progress[1];
        const auto found = FinishTasks.find(row.id());
        if (found != FinishTasks.end() && found->second) ++progress[0];
    }
    return progress;
}

std::int32_t ChapterTaskInstance::GetChapterID(std::int32_t chapter) const {
    const auto table = Chapters();
    if (!table) return 0;
    const auto* row = table.FindFirst([chapter](const Chapter_task& r) { return r.chapter() == chapter && IsChapterRow(r); });
    return row == nullptr ? 0 : row->id();
}

std::string ChapterTaskInstance::GetChapterDesc(const Chapter_task& row) const {
    // All three places start with the raw numbers. A case below replaces just the ones it can
    // name, so a failed lookup still leaves a filled text.
    std::vector<std::string> args{std::to_string(row.param1()), std::to_string(row.param2()), std::to_string(row.param3())};
    switch (row.type()) {
        case 1001:
        case 1002:
        case 9008: args[1] = ItemInstance::Instance().GetItemName(row.param2()); break;
        // The number is appended to the key as it is: param2 = 3 gives "building_desc_102003".
        case 7002: args[1] = Local("building_desc_10200" + std::to_string(row.param2())); break;
        case 1103:
        case 4002:
        case 7201:
        case 7203:
        // Here param2 = 4 gives the key "ui_txt_common_quality_04".
        case 7402: args[1] = Local("ui_txt_common_quality_0" + std::to_string(row.param2())); break;
        case 7003: {
            // A player with a kingdom gets that kingdom's city of the fixed type; a player without
            // one (id 0) gets the revive city.
            const auto cities = app::TableRows::TryGet<ExcelToProtobuf::Table_City>();
            const std::int64_t kingdom = KingdomInstance::Instance().PlayerKingdomId;
            const std::int32_t revive = CityInstance::Instance().ReviveCityID;
            const ExcelToProtobuf::City* city = nullptr;
            if (cities && kingdom != 0) {
                const auto kingdom32 = static_cast<std::int32_t>(kingdom);
                city = cities.FindFirst([kingdom32](const ExcelToProtobuf::City& c) {
                    return c.kingdom() == kingdom32 && c.type() == kCityOfKingdomType;
                });
            } else if (cities) {
                city = cities.FindFirst([revive](const ExcelToProtobuf::City& c) { return c.id() == revive; });
            }
            // Without a city the text keeps the number it was given.
            if (city != nullptr) args[0] = Local(city->name());
            break;
        }
        case 7004: {
            const std::int32_t revive = CityInstance::Instance().ReviveCityID;
            // Without a revive city the table is not searched and {1} keeps its number.
            if (revive == 0) break;
            if (const auto* city = app::TableRows::Find<ExcelToProtobuf::Table_City>(revive)) args[1] = Local(city->name());
            break;
        }
        case 7701: {
            const auto arenas = app::TableRows::TryGet<ExcelToProtobuf::Table_Arena>();
            // The arena row is found from both parameters together, and its rank and grade then
            // replace those same two places.
            const auto* arena = arenas ? tables::ArenaRows::Current(arenas, row.param2(), row.param3()) : nullptr;
            if (arena == nullptr) break;
            args[1] = Local(tables::ArenaRows::RankKey(arena->rank()));
            args[2] = Local(tables::ArenaRows::GradeKey(arena->grade()));
            break;
        }
        default: break;
    }
    return app::CompositeFormat::Format(Local(row.desc()), args);
}

std::string ChapterTaskInstance::GetChapterDesc(std::int32_t id) const {
    const auto* row = app::TableRows::Find<Table_Chapter_task>(id);
    return row == nullptr ? std::string() : GetChapterDesc(*row);
}

bool ChapterTaskInstance::CheckChapterTip(std::int32_t chapter) {
    // The player id is part of the key, so accounts on one device keep separate marks: player 42
    // and chapter 3 give "42ChapterTip_3".
    const std::string key =
        std::to_string(app::GameInstance::Instance().mPID) + "ChapterTip_" + std::to_string(chapter);
    if (engine::PlayerPrefs::GetInt(key, 0) != 0) return false;
    // The mark is written before the screen is requested, so a second call while it is still
    // loading returns false and opens no second tip.
    engine::PlayerPrefs::SetInt(key, 1);
    app::UIManager::Instance().ShowUIAsync(kTipScreen, [chapter](const std::shared_ptr<engine::GameObject>& go) {
        // The screen arrives later and may have been destroyed by then.
        if (!engine::Alive(go)) return;
        if (auto screen = go->GetComponent<app::UIComponent>()) screen->OnShow(core::BoxedValue::From<std::int32_t>(chapter));
    });
    return true;
}

void ChapterTaskInstance::MarkChapterWaiting(std::int32_t chapter) {
    // Relies on FinishTasks being up to date, so callers change the map first.
    if (!CheckChapterFinish(chapter)) return;
    const std::int32_t id = GetChapterID(chapter);
    // Added only when absent: a chapter row already claimed (true) must not fall back to waiting.
    if (FinishTasks.find(id) == FinishTasks.end()) FinishTasks.emplace(id, false);
}

void ChapterTaskInstance::OnChapterTaskListNtf(const MessagePtr& message) {
    const auto ntf = std::dynamic_pointer_cast<msg::task::ChapterTaskListNtf>(message);
    if (!ntf) return;
    // Subscribers of the refresh event may reset the store; this reference keeps the object alive
    // until the handler returns.
    const auto keep = shared_from_this();
    // The pointer to the inner list shares ownership of the whole message, so the list stays valid
    // after this handler ends. A notice without the part passes null.
    TaskInstance::Instance().SetPlayerDelegationTaskListInfo(
        ntf->has_delegationtasks() ? TaskInstance::ListPtr(message, &ntf->delegationtasks()) : nullptr);
    CopySorted(ntf->runtasks(), RunTasks);
    CopySorted(ntf->finishtasks(), FinishTasks);
    const auto table = Chapters();
    bool absent = false;
    if (table) {
        for (const auto& row : table.Rows()) {
            // Mere presence in the notice's finished list counts here, not the claimed flag. With
            // the rows of chapters 1 and 2 listed and 3 missing, the current chapter becomes 3.
            if (!IsChapterRow(row) || ntf->finishtasks().count(row.id()) > 0) continue;
            MaxChapterNumber = row.chapter();
            absent = true;
            break;
        }
    }
    // With every chapter row listed, a number already known stays; only a store still at 0 takes
    // the last chapter.
    if (!absent && MaxChapterNumber == 0) MaxChapterNumber = LastChapter(table);
    NowChapterNumber = MaxChapterNumber;
    MarkChapterWaiting(NowChapterNumber);
    core::EventManager::Instance().Publish(core::ChapterTaskListRefresh);
}

void ChapterTaskInstance::OnChapterTaskGetRewardAck(const MessagePtr& message) {
    const auto ack = std::dynamic_pointer_cast<msg::task::ChapterTaskGetRewardAck>(message);
    if (!ack) return;
    // A refused claim shows its error and leaves the maps and chapter numbers untouched.
    if (ack->code() != 0) {
        app::GameInstance::Instance().ShowTipError(ack->code());
        return;
    }
    const auto keep = shared_from_this();
    // The index operator also adds the task when the last list notice did not hold it.
    FinishTasks[ack->taskcfgid()] = true;
    // Runs before the table lookup, so the goto ends even for a task without a row.
    hooks_.gotoClear();
    const auto table = Chapters();
    const auto* row = table ? table.Find(ack->taskcfgid()) : nullptr;
    if (row == nullptr) {
        // A claim of a row the table lacks is recorded; readers redraw, nothing else follows.
        engine::Debug::LogWarning("ChapterTaskGetRewardAck: no Chapter_task row " + std::to_string(ack->taskcfgid()));
        core::EventManager::Instance().Publish(core::ChapterTaskListRefresh);
        return;
    }
    if (!IsChapterRow(*row)) {
        NowTaskIsChapter = false;
        // This claim may have been the chapter's last open task, in which case its chapter row now
        // starts waiting. It has to happen before the refresh so that readers see it.
        MarkChapterWaiting(row->chapter());
        core::EventManager::Instance().Publish(core::ChapterTaskListRefresh);
        ui::UIKitHooks::Current().nextCheckBtnState();
        return;
    }
    NowTaskIsChapter = true;
    // Added in 64 bits so that the highest int32 chapter cannot overflow, then capped at the last
    // chapter: with 7 chapters, claiming 6 leads to 7 and claiming 7 stays at 7.
    const std::int64_t next = static_cast<std::int64_t>(row->chapter()) + 1;
    const std::int32_t chapter = static_cast<std::int32_t>(std::min<std::int64_t>(next, LastChapter(table)));
    NowChapterNumber = chapter;
    MaxChapterNumber = chapter;
    RewardInstance::Instance().ShowReward(row->reward());
}

void ChapterTaskInstance::InstallHooks() {
    // The initialiser looks the store up when it runs, so after a reset it works on the new store
    // instead of a dropped one.
    app::GameInstance::Instance().SetStoreInit(app::GameInstance::Store::ChapterTaskInstance, [] { Instance().Init(); });
}

}  // namespace features
