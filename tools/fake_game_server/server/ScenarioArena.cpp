#include "tools/fake_game_server/server/FakeGameServer.h"
#include "tools/fake_game_server/server/Scenarios.h"

namespace fakeserver {

// The sign-in road, then one duel: entering the arena is answered with level 1 stage 1, leaving
// it puts the main troop back on the world map.
std::vector<std::string> ScenarioArena() {
    auto lines = FakeGameServer::Scenario("road");
    lines.push_back("on 1707 send 1708 level: 1 stage: 1");
    lines.push_back("on 1711 send 5003 troopId: 20001 mapType: worldMap x: 1024 z: 1024 remainHangOutTime: 600000");
    return lines;
}

}  // namespace fakeserver
