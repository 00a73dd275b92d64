#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tables/combat/Arena.pb.h"

namespace google::protobuf {
class Message;
}

namespace features {

// The player's arena progress: the level and stage the player stands at, the Table_Arena row that
// matches them, and the rows whose rank-star reward was claimed. Follows EnterArenaAck (1708),
// ArenaRewardInfoNtf (1715) and ArenaRewardGetAck (1717) and answers the reward and rank-text
// questions of the lobby, the reward list, the HUD and the troop widgets.
//
// Every query scans Table_Arena afresh; rows handed out share the table's cached data, so they stay
// valid after the cache lets the table go. Write the level before the stage: the stage setter picks
// NowArena from both. Main thread only. A reset (StateRegistry) drops the store, also from a
// handler's own subscriber: the running handler finishes on the old store.
class ArenaInstance : public std::enable_shared_from_this<ArenaInstance> {
public:
    using RowPtr = std::shared_ptr<const ExcelToProtobuf::Arena>;
    using MessagePtr = std::shared_ptr<google::protobuf::Message>;

    struct Hooks {
        // The reward pop-up with item id -> amount. Default: the UI kit's reward pop-up.
        std::function<void(const std::map<std::int32_t, std::int32_t>& rewards)> showReward;
        Hooks();
    };

    static ArenaInstance& Instance();
    ArenaInstance(const ArenaInstance&) = delete;
    ArenaInstance& operator=(const ArenaInstance&) = delete;

    std::vector<std::int32_t> arenaCfgIds;
    RowPtr NowArena;  // set only by SetArenaStage
    std::int32_t ArenaRewardLevelShow = 0;

    // Subscribes the three handlers; again and again they stay subscribed once.
    void Init();

    std::int32_t ArenaLevel() const { return arena_level; }
    void SetArenaLevel(std::int32_t level) { arena_level = level; }
    std::int32_t ArenaStage() const { return arena_stage; }
    // Stores the stage and picks NowArena: the first row of (ArenaLevel, stage), or none.
    void SetArenaStage(std::int32_t stage);

    // The nearest passed reward-bearing row (a passed row of Order 0 or less ends the walk); none
    // without a current row or a previous one.
    RowPtr findCurrentArena() const;
    // A passed reward-bearing row is still unclaimed.
    bool hasRewardGet() const;
    // The row of that Order is passed, bears a reward and is unclaimed.
    bool CheckRewardCanGet(std::int32_t order) const;

    // 9999, 12.3K, 999.9K, 1M, 5000M: one truncated decimal, none when it is 0.
    static std::string ShowPower(std::int64_t power);
    // Localised rank and grade names of findCurrentArena's row; empty without one.
    std::string GetArenaNowRank() const;
    std::string GetArenaNowGrade() const;
    // "<level name> <stage name>" of ui_arena_level_txt_NN and ui_arena_stage_txt_NN.
    static std::string GetArenaName(std::int32_t level, std::int32_t stage);
    static std::string GetArenaName(const ExcelToProtobuf::Arena& row);

    Hooks& hooks() { return hooks_; }

    // Fills the global state's store initialiser, the player-info arena hook and the UI kit's rank
    // and grade texts with this store. Called once at start-up.
    static void InstallHooks();

private:
    ArenaInstance() = default;

    void OnEnterArenaAck(const MessagePtr& message);
    void OnArenaRewardInfoNtf(const MessagePtr& message);
    void OnArenaRewardGetAck(const MessagePtr& message);

    std::int32_t arena_level = 0;
    std::int32_t arena_stage = 0;
    Hooks hooks_;
};

}  // namespace features
