#include "tools/fake_game_server/server/FakeGameServer.h"
#include "tools/fake_game_server/server/Scenarios.h"

namespace fakeserver {

// The sign-in road with an NPC troop beside the main troop: troop -3 (the character of Npc row 3),
// which holds delegation task 21 and is busy with action 1001, so that talking to it can run a
// dialogue; accepting its task is answered.
std::vector<std::string> NpcScenario() {
    auto lines = FakeGameServer::Scenario("road");
    const std::vector<std::string> npc = {
        "on 5004 sprite -3 playerTroop 1034 1030 clanName: \"npc_name_3\" power: 800 moveSpeed: 3 kingdomId: 101",
        "on 5004 send 5008 spriteId: -3 taskId: 21",
        "on 5004 send 5010 spriteId: -3 actionCfgId: 1001",
        // Accepting the NPC's task in the dialogue.
        "on 2305 send 2306 code: 0 delegationTasks { runningTasks { receiveNpcTroopId: {npcSpriteId} npcTaskId: 21 } }",
    };
    lines.insert(lines.end(), npc.begin(), npc.end());
    return lines;
}

}  // namespace fakeserver
