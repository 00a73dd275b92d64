#include "tools/fake_game_server/server/FakeGameServer.h"
#include "tools/fake_game_server/server/Scenarios.h"

namespace fakeserver {

// The sign-in road of a player past the arena's tutorial (arena level 1 stage 3, the guide's first
// stage done), then one duel: entering the arena is answered with that level and stage, the
// reported rank with a rank reward and a first-pass reward, leaving puts the main troop back on the
// world map, a rank-reward claim (1716) is granted.
std::vector<std::string> ScenarioArena() {
    auto lines = FakeGameServer::Scenario("road");
    for (auto& line : lines) {
        if (line.starts_with("on 105 send 3010 ")) {
            line = "on 105 send 3010 mainCityId: 1 level: 1 playerName: \"Local player\" arenaLevel: 1 arenaStage: 3";
        } else if (line.starts_with("on 105 send 3004 ")) {
            line = "on 105 send 3004 data { key: 1 value: 1 }";
        }
    }
    lines.push_back("on 1707 send 1708 level: 1 stage: 3");
    lines.push_back("on 1709 send 1710 level: 1 stage: 3 rank: {rank} score: 120 "
                    "rankReward { itemCfgId: 1 count: 200 } passReward { itemCfgId: 2 count: 50 }");
    lines.push_back("on 1716 send 1717 code: 0 arenaCfgIds: {arenaCfgId} arenaCfgId: {arenaCfgId}");
    lines.push_back("on 1711 send 5003 troopId: 20001 mapType: worldMap x: 1024 z: 1024 remainHangOutTime: 600000");
    return lines;
}

}  // namespace fakeserver
