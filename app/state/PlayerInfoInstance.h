#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace google::protobuf {
class Message;
}

namespace app {

// The player's basic information as the server pushes it (PlayerBasicNtf, 3010), and the level
// questions answered from Table_Player_level. Its fields carry the word Family for the player
// level. Main thread only.
class PlayerInfoInstance {
public:
    // Where the notice's arena and city values go; the arena and city stores fill these in.
    struct Hooks {
        std::function<void(std::int32_t arenaLevel, std::int32_t arenaStage)> arena;
        std::function<void(std::int32_t mainCityId)> reviveCity;
    };

    static PlayerInfoInstance& Instance();

    PlayerInfoInstance(const PlayerInfoInstance&) = delete;
    PlayerInfoInstance& operator=(const PlayerInfoInstance&) = delete;

    std::string PlayerName;
    bool CanFreeHangOut = false;
    std::int32_t FamilyLevelShow = 0;
    std::int32_t FamilyLevelRewardGeted = 0;
    std::int64_t FamilyPower = 0;
    std::int32_t FamilyLevel = 0;
    std::int64_t FamilyExp = 0;

    // Subscribes the PlayerBasicNtf handler (once, however often it runs).
    void Init();

    // Experience from the start of `level` to the start of the next; 0 at the top level.
    std::int64_t GetFamilyExpNeed(std::int32_t level) const;
    // Experience gained within the current level.
    std::int64_t GetFamilyExpNow() const;
    // The top player level (the Id of the table's last row); 0 for an empty table.
    std::int32_t GetFamilyMaxLevel() const;
    // The first level, in table order, whose Equip_level reaches `equip_level`; 0 when none does.
    std::int32_t GetEquipNeedLevel(std::int32_t equip_level) const;

    Hooks& hooks() { return hooks_; }

private:
    PlayerInfoInstance() = default;
    friend struct std::default_delete<PlayerInfoInstance>;

    void OnPlayerBasicNtf(const std::shared_ptr<google::protobuf::Message>& message);

    Hooks hooks_;
};

}  // namespace app
