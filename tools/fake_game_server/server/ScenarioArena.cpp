#include "tools/fake_game_server/server/FakeGameServer.h"
#include "tools/fake_game_server/server/Scenarios.h"

namespace fakeserver {

// The sign-in road, then one duel: entering the arena is answered with level 1 stage 1, the
// reported rank with a rank reward and a first-pass reward, leaving puts the main troop back on the
// world map. Rank-reward claims (1716) are answered by the road.
std::vector<std::string> ScenarioArena() {
    auto lines = FakeGameServer::Scenario("road");
    lines.push_back("on 1707 send 1708 level: 1 stage: 1");
    lines.push_back("on 1709 send 1710 level: 1 stage: 1 rank: {rank} score: 120 "
                    "rankReward { itemCfgId: 1 count: 200 } passReward { itemCfgId: 2 count: 50 }");
    lines.push_back("on 1711 send 5003 troopId: 20001 mapType: worldMap x: 1024 z: 1024 remainHangOutTime: 600000");
    return lines;
}

}  // namespace fakeserver
