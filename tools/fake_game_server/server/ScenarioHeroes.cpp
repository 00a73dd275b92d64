#include <string>
#include <vector>

#include "tools/fake_game_server/server/FakeGameServer.h"
#include "tools/fake_game_server/server/Scenarios.h"

namespace fakeserver {

// The sign-in road with a hero list (chief 10103 at level 1, and 10101), experience books and
// recruit tickets in the bag, and answers to the hero and troop requests: a level-up or star-up
// pushes the changed hero, a draw gives an item and the limited hero 10104, the tavern offer, the
// troop detail, and troop edits the troop list with the chief again.
std::vector<std::string> HeroesScenario() {
    auto lines = FakeGameServer::Scenario("road");
    const std::string chief = "cfgId: {heroId} troopId: 20001 isChief: true power: 650 props { key: 2003 value: 14 } "
                              "props { key: 2004 value: 5 } props { key: 2005 value: 5 } props { key: 2006 value: 5 }";
    const std::string troopHero = "hero { cfgId: 10103 troopId: 20001 isChief: true level: 2 exp: 0 power: 650 "
                                  "props { key: 2003 value: 14 } }";
    const std::vector<std::string> heroes = {
        "on 105 send 1301 heroes { cfgId: 10103 troopId: 20001 isChief: true level: 1 exp: 0 power: 500 "
        "props { key: 2003 value: 10 } props { key: 2004 value: 5 } props { key: 2005 value: 5 } props { key: 2006 value: 5 } } "
        "heroes { cfgId: 10101 level: 1 }",
        "on 105 send 1201 items { uid: 1 cfgId: 1042001 count: 5 } items { uid: 2 cfgId: 1043001 count: 10 }",
        "on 1304 send 1302 hero { " + chief + " level: 2 exp: 400 }",
        "on 1303 send 1302 hero { " + chief + " level: 1 starStage: 1 }",
        "on 1745 send 1746 code: 0 lucyValue: 7 gachaInfos { gachaItems { cfgId: 1042001 count: 1 } } "
        "gachaInfos { heroInfo { cfgId: 10104 level: 1 } }",
        "on 1753 send 1754 lucyValue: 3 cityCfgId: {cityCfgId}",
        "on 1747 send 1748 code: 0 cityCfgId: {cityCfgId}",
        "on 1743 send 1744 heroList { key: 1 value { cfgId: 10102 } } heroList { key: 2 value { cfgId: 10105 } }",
        "on 1311 send 1312 troopId: {troopId} main: true soldiers { soldierCfgId: 101 count: 100 } power: 900",
        "on 1313 send 1310 mainTroopId: 20001 extTroopIds: 20002",
        "on 1313 send 1302 " + troopHero,
        "on 1315 send 1310 mainTroopId: 20001",
        "on 1315 send 1302 " + troopHero,
        "on 1316 send 1310 mainTroopId: 20001",
        "on 1316 send 1302 " + troopHero,
    };
    lines.insert(lines.end(), heroes.begin(), heroes.end());
    return lines;
}

}  // namespace fakeserver
