#include "tools/fake_game_server/server/Scenarios.h"

namespace fakeserver {

// The notices a live server sends, where a player meets them on the tour. The GM console's
// "additem" command with a word of its own in the first slot makes the server push them, as a
// test realm's commands do (the console has no answer of its own):
// - "mapnotices", once the map battle is over and the full map has flown the troop to the capital
//   1001: a rival troop of kingdom 103 walks up beside the player's troop (its power, name, level and NPC action change on the way) and hits the capital
//   1001 and stops short of where it walked to; the capital starts burning; the bag gains three grain (a new stack 9101) and 500 coins,
//   the energy refills to 40, the battle's experience comes as gain tips; a broadcast, a toast and
//   the airdrop tip on city 2002; the family's power rises (its pop-up) and its button is presented
//   anew (the unlock pop-up);
// - "kingdomnotices", once the kingdom 102 is joined: the rival leaves the map, the grain
//   stack goes, the kingdom is confirmed, two cities of kingdom 102 lift the fog, kingdom 101 is
//   the enemy, the player's influence, the legion's cohesion and its raise's cost change, and the
//   scout accepts the legion's invitation, joins it and leaves it again;
// - "logout", last: the arena's first reward is marked as taken, the legion is dissolved and the
//   server ends the login
//   (the logout notice), then drops the connection.
std::vector<std::string> ScenarioTourNotices() {
    const std::string gm = "on 3002 ifword params 1 ";
    const std::string map = gm + "mapnotices ";
    const std::string kingdom = gm + "kingdomnotices ";
    const std::string logout = gm + "logout ";
    return {
        map + "sprite 20077 playerTroop 440 1610 pid: 20077 clanName: \"Rival\" clanLevel: 2 power: 700 moveSpeed: 4 "
              "kingdomId: 103",
        map + "send 5032 spriteId: 20077 x: 470 z: 1610",
        map + "send 5006 id: 20077 power: 4321",
        map + "send 5007 id: 20077 info { clanName: \"Rival lord\" clanLevel: 7 kingdomId: 103 }",
        map + "send 5010 spriteId: 20077 actionCfgId: 1001",
        map + "send 1503 attacker: 20077 defender: 1001 damage: 500",
        map + "send 1703 city { id: 1001 kingdomId: 101 burnEndTs: 4102444800000 }",
        map + "send 1203 items { uid: 9101 cfgId: 1001002 count: 3 }",
        map + "send 1202 currencies { key: 5 value: 100500 }",
        map + "send 3007 recovers { recoverType: energy nowValue: 40 maxValue: 100 lastRecoverTime: 1 interval: 60000 }",
        map + "send 1505 heroExp: 120 soldierExp: 80 troopId: 20001",
        map + "send 3001 code: 189 param: \"Rival lord\" param: \"Scout\"",
        map + "send 3001 code: 120",
        map + "send 5036 citys: 2002",
        map + "send 3001 code: 178 param: \"[2002]\"",
        // The family stands at level 2 for a moment, below its own button's rule, and the troop's
        // city notice has the HUD check its buttons; back at level 3 with more power, the next check
        // presents the button with its unlock pop-up, beside the power's.
        map + "send 3010 mainCityId: 1 level: 2 exp: 400 power: 1000 haveReceiveLevel: 1 playerName: \"Local player\" "
              "arenaLevel: 1 arenaStage: 3",
        map + "send 1706 troopId: 20001 cityId: 0",
        map + "send 3010 mainCityId: 1 level: 3 exp: 400 power: 1600 haveReceiveLevel: 1 playerName: \"Local player\" "
              "arenaLevel: 1 arenaStage: 3",
        map + "send 1706 troopId: 20001 cityId: 0",
        // The rival has walked a little way before it is stopped short of its goal.
        map + "later 1500 send 5033 spriteId: 20077 x: 460 z: 1610",
        kingdom + "send 5002 id: 20077",
        kingdom + "send 1204 itemUids: 9101",
        kingdom + "send 2006 kingdomId: 102",
        kingdom + "send 5040 cityOwners { cityCfgId: 2001 kingdomId: 102 } cityOwners { cityCfgId: 2002 kingdomId: 102 }",
        kingdom + "send 2020 enemyKingdoms: 101",
        kingdom + "send 2011 pid: 10002 influence: 35",
        kingdom + "send 2067 point: 0.7",
        kingdom + "send 2070 addPointNeedCost: 60",
        kingdom + "send 2061 yes: true pid: 4",
        kingdom + "send 2069 pid: 4 troopId: 1",
        kingdom + "send 2063 pid: 4",
        logout + "send 1715 arenaCfgIds: 100101",
        logout + "send 2065",
        logout + "send 109 code: 108",
        logout + "close",
    };
}

}  // namespace fakeserver
