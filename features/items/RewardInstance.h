#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

#include "tables/task/Chapter_task.pb.h"
#include "tables/task/Npc_task.pb.h"

namespace engine {
class GameObject;
}
namespace google::protobuf {
class Message;
}

namespace features {

// The reward service: turns the battle reward notice (CommonRewardTipsNtf, 1505) into a Fight gain
// batch (HUDRewardTips), and opens the reward pop-up "UIReward" for every feature that has just
// granted something, from the rewards in whatever form the caller holds them. Holds no data.
// Main thread only.
class RewardInstance {
public:
    // The pop-up's argument: msg::structs::ItemInfo, msg::structs::ItemSimpleInfo and
    // msg::city::TavernGachaInfo messages, in display order.
    using RewardList = std::vector<std::shared_ptr<google::protobuf::Message>>;
    // Item id to count, walked in the order the entries were added.
    using RewardMap = tsl::ordered_map<std::int32_t, std::int32_t>;

    struct Hooks {
        // Hands the list to the opened pop-up (its UIReward component's ShowReward). Default:
        // nothing, while the pop-up is not built.
        std::function<void(const std::shared_ptr<engine::GameObject>& screen, const RewardList& list)> showOnScreen;
        Hooks();
    };

    static constexpr const char* kScreen = "UIReward";
    static constexpr std::int32_t kHeroExpItem = 8;
    static constexpr std::int32_t kSoldierExpItem = 9;

    static RewardInstance& Instance();

    RewardInstance(const RewardInstance&) = delete;
    RewardInstance& operator=(const RewardInstance&) = delete;
    ~RewardInstance();

    // Subscribes the 1505 handler; again and again it stays subscribed once.
    void Init();

    // Equal item ids are merged into the first entry (which keeps its place); entries of 0 or
    // below are kept. The list of ItemInfo (uid 0, no equipInfo) opens the pop-up.
    void ShowReward(const RewardMap& rewards);
    void ShowReward(const google::protobuf::RepeatedPtrField<ExcelToProtobuf::JSON_Chapter_task_Reward>& rewards);
    void ShowReward(const google::protobuf::RepeatedPtrField<ExcelToProtobuf::JSON_Npc_task_Reward>& rewards);
    // Opens the pop-up with the list as it is, also an empty one; an open pop-up is raised and
    // gets the list after the end of the frame.
    void ShowReward(RewardList list);

    // Cells in the pop-up's first and second row: all in the first up to 5, else split with the
    // odd one in the first.
    static std::pair<std::int32_t, std::int32_t> HandleLine(std::int32_t count);

    Hooks& hooks() { return hooks_; }

    // Puts the service into the seams below it: the global state's store initialisation and the UI
    // kit's reward pop-up.
    static void InstallHooks();

private:
    RewardInstance() = default;
    friend struct std::default_delete<RewardInstance>;

    void OnCommonRewardTipsNtf(const std::shared_ptr<google::protobuf::Message>& message);
    template <class Rows>
    void ShowRows(const Rows& rows);

    Hooks hooks_;
};

}  // namespace features
