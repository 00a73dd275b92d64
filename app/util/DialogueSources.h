#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace google::protobuf {
class Message;
}

namespace app {

// The game state that dialogue arguments read, filled in at start-up by the stores that own it (global
// state, tasks, items). A source left empty reads as "nothing there".
struct DialogueSources {
    // One running delegation task, in the server's order.
    struct RunningTask {
        std::int32_t npcTaskId = 0;
        std::string targetName;
    };

    // The name of the player's own troop, none without an own troop.
    std::function<std::optional<std::string>()> ownTroopName;
    // The running delegation tasks.
    std::function<std::vector<RunningTask>()> runningTasks;
    // targetPosX and targetPosZ of the tracked delegation task, none without one.
    std::function<std::optional<std::pair<float, float>>()> trackedTaskPosition;
    // The Npc_task row of the first running task whose row has the type, or null.
    std::function<const google::protobuf::Message*(std::int32_t type)> npcTaskRunningByType;
    // The City row that holds the item the task needs, or null.
    std::function<const google::protobuf::Message*(const google::protobuf::Message* taskRow)> cityByNpcTaskNeedItem;
    // The localised display name of an item config id.
    std::function<std::string(std::int32_t itemId)> itemName;
};

}  // namespace app
