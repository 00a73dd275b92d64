#include <algorithm>

#include "tools/fake_game_server/server/FakeGameServer.h"
#include "tools/fake_game_server/server/Scenarios.h"

namespace fakeserver {

// The client's tour of every screen: the arena road (a player past the arena's tutorial, one duel)
// of a family at level 3 whose chapter task 1001 is finished, so that every HUD feature button's
// unlock rule is met; with a bag and purse, a hero list, a mail with items and a chat line, and the
// answers of the HUD, city-service, market, hero, kingdom, mail and chat scenarios (their rules
// past the sign-in road, without their own sign-in notices).
std::vector<std::string> ScenarioTour() {
    auto lines = ScenarioArena();
    for (auto& line : lines) {
        if (line.starts_with("on 105 send 3010 ")) {
            line = "on 105 send 3010 mainCityId: 1 level: 3 exp: 400 haveReceiveLevel: 1 playerName: \"Local player\" "
                   "arenaLevel: 1 arenaStage: 3";
        }
    }
    std::vector<std::string> tour = {
        "on 105 send 2301 finishTasks { key: 1001 value: true } finishTasks { key: 10101 value: true }",
        "on 105 send 1201 items { uid: 1 cfgId: 1001001 count: 5 } items { uid: 2 cfgId: 1001002 count: 2 } "
        "items { uid: 3 cfgId: 1042001 count: 5 } items { uid: 4 cfgId: 1043001 count: 10 } "
        "items { uid: 5 cfgId: 1041001 count: 1 } "
        "currencies { key: 5 value: 100000 } currencies { key: 1 value: 500 }",
        "on 105 send 5005 soldierCount: 10 soldierMax: 20",
        "on 105 send 1301 heroes { cfgId: 10103 troopId: 20001 isChief: true level: 1 exp: 0 power: 500 "
        "props { key: 2003 value: 10 } props { key: 2004 value: 5 } props { key: 2005 value: 5 } props { key: 2006 value: 5 } } "
        "heroes { cfgId: 10101 level: 1 }",
        "on 105 send 2503 emailInfos { id: 1 templateId: 1000101 receiveTime: 5000 items { itemCfgId: 1 count: 100 } "
        "attachCanGet: true } emailInfos { id: 2 templateId: 1000101 receiveTime: 1000 read: true }",
        "on 105 send 2404 chatInfos { channel: 0 senderRid: 7 senderName: \"Scout\" msg: \"Welcome\" }",
        // The teleport to the capital of the kingdom joined puts the troop beside it (the capital
        // 1001 of kingdom 101 stands at 0, 0 on the road's map).
        "on 5037 if cityCfgId 2001 sprite 2001 citySprite 100 100 avatar { id: 2001 kingdomId: 102 } maxDurable: 5000 "
        "nowDurable: 5000 coin: 100",
        "on 5037 if cityCfgId 2001 send 5035 spriteId: 20001 x: 100 z: 100 dir: 0",
        "on 5037 if cityCfgId 3001 sprite 3001 citySprite 200 200 avatar { id: 3001 kingdomId: 103 } maxDurable: 5000 "
        "nowDurable: 5000 coin: 100",
        "on 5037 if cityCfgId 3001 send 5035 spriteId: 20001 x: 200 z: 200 dir: 0",
    };
    // The answers of those scenarios, without the notices of their own sign-in.
    const auto road = FakeGameServer::Scenario("road");
    for (const char* name : {"hud", "city", "market", "heroes", "kingdom", "social"}) {
        const auto more = FakeGameServer::Scenario(name);
        for (const auto& line : more) {
            if (line.starts_with("on 105 ") || std::find(road.begin(), road.end(), line) != road.end()) continue;
            if (std::find(tour.begin(), tour.end(), line) != tour.end()) continue;
            tour.push_back(line);
        }
    }
    lines.insert(lines.end(), tour.begin(), tour.end());
    return lines;
}

}  // namespace fakeserver
