#include "tools/fake_game_server/server/FakeGameServer.h"
#include "tools/fake_game_server/server/Scenarios.h"

namespace fakeserver {

// The sign-in road with a bag and purse for the city services (items 1001001 × 5 and 1001002 × 2,
// 100000 coins, 500 diamonds) and the troop's 10 of 20 soldiers, then the visited city's services: the soldier offer (1749, the same
// offer whether refreshed or not), recruitment (1751), the task orders (1730, likewise) and their
// delivery (1732), and the forge (1734). Every answer carries code 0; a test switches one with
// "clear_rules" and the lines again with another code.
std::vector<std::string> ScenarioCity() {
    auto lines = FakeGameServer::Scenario("road");
    const std::vector<std::string> city = {
        "on 105 send 1201 items { uid: 1 cfgId: 1001001 count: 5 } items { uid: 2 cfgId: 1001002 count: 2 } "
        "currencies { key: 5 value: 100000 } currencies { key: 1 value: 500 }",
        "on 105 send 5005 soldierCount: 10 soldierMax: 20",
        "on 1749 send 1750 code: 0 cityCfgId: {cityCfgId} refreshNum: 0 lastFreeRefreshTime: 0 "
        "soldiers { key: 1 value { soldierCfgId: 101 } } soldiers { key: 2 value { soldierCfgId: 102 } } "
        "soldiers { key: 3 value { soldierCfgId: 101 } }",
        "on 1751 send 1752 code: 0 cityCfgId: {cityCfgId} oldPower: 1200 newPower: 1450",
        "on 1730 send 1731 code: 0 cityCfgId: {cityCfgId} tasks { taskId: 11 taskCfgId: 3002 } "
        "tasks { taskId: 12 taskCfgId: 3001 }",
        "on 1732 send 1733 code: 0 cityCfgId: {cityCfgId} taskId: {taskId}",
        "on 1734 send 1735 code: 0 cityCfgId: {cityCfgId} "
        "equips { uid: 9001 cfgId: 2025001 count: 1 equipInfo { position: 25 quality: 2 level: 1 power: 30 } }",
    };
    lines.insert(lines.end(), city.begin(), city.end());
    return lines;
}

}  // namespace fakeserver
