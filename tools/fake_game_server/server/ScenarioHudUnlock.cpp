#include "tools/fake_game_server/server/FakeGameServer.h"
#include "tools/fake_game_server/server/Scenarios.h"

namespace fakeserver {

// The sign-in road of a player far enough along for every HUD feature button: level 3, the arena
// at level 2 stage 1 (order 4), and chapter task 10101 claimed, all known before the map shows.
std::vector<std::string> HudUnlockScenario() {
    auto lines = FakeGameServer::Scenario("road");
    for (auto& line : lines) {
        if (line.rfind("on 105 send 3010 ", 0) == 0) {
            line = "on 105 send 3010 mainCityId: 1 level: 3 playerName: \"Local player\" arenaLevel: 2 arenaStage: 1";
        }
    }
    lines.push_back("on 105 send 2301 finishTasks { key: 10101 value: true }");
    return lines;
}

}  // namespace fakeserver
