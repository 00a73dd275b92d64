#include "tools/fake_game_server/server/FakeGameServer.h"
#include "tools/fake_game_server/server/Scenarios.h"

namespace fakeserver {

// The sign-in road with answers to the map HUD's requests: a visit adds the city to the visited list;
// entering a city and leaving it come back as the main troop's city notice (city 0 once out); a
// pick-up succeeds at its energy; auto battle starts with ten minutes; a teleport puts the troop
// at the capital 1001 (the road's answer); the city's HUD data gives arena level 1, stage 1 and
// 120 points (city 1003 sends the troop out first); a goto leads to the road's wolf 30001.
std::vector<std::string> HudScenario() {
    auto lines = FakeGameServer::Scenario("road");
    const std::vector<std::string> hud = {
        "on 5013 send 5014 citys: 1001 citys: {cityCfgId}",
        "on 1704 send 1706 troopId: 20001 cityId: {cityId}",
        "on 1705 send 1706 troopId: 20001 cityId: 0",
        "on 5021 send 5022 code: 0 pickupItemSpriteId: {pickupItemSpriteId} pickupItemInfo { itemInfo { cfgId: 1 } "
        "needEnergy: 5 } needEnergy: 5 troopId: 20001 pid: 10002",
        "on 5046 send 5047 code: 0 remainHangOutTime: 600000",
        // City 1003 throws the troop out as soon as its screen asks for its data, before the answer.
        "on 1713 if cityId 1003 send 1706 troopId: 20001 cityId: 0",
        "on 1713 send 1714 citySpriteId: {cityId} cityCfgId: {cityId} arenaLevel: 1 arenaStage: 1 arenaScore: 120",
        "on 5038 send 5039 taskId: {taskId} spriteId: 30001 posX: 1049 posZ: 1024 cityCfgId: 0",
    };
    lines.insert(lines.end(), hud.begin(), hud.end());
    return lines;
}

}  // namespace fakeserver
