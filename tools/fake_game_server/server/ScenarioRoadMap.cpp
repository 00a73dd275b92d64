#include "tools/fake_game_server/server/Scenarios.h"

namespace fakeserver {

// The world map of the sign-in road. The city list answers 1701; the view request (5004) brings the
// main troop (troop 20001 of player 10002) at the entry point, a walking wolf 25 units ahead on +x,
// a chest and the capital 1001 (a city's sprite id is its config id). The troop's attack on the wolf
// (1501) starts the fight: the troop goes into battle, the two hit each other, the wolf falls to
// the second hit and the battle is won. The capital counts as visited, and a teleport (5037) puts
// the troop at the capital's place in Table_City.
std::vector<std::string> RoadMapScenario() {
    const std::string stop = "on 1501 if targetId 30001 ";
    return {
        "on 1701 send 1702 cities { id: 1001 kingdomId: 101 } cities { id: 1002 kingdomId: 101 }",
        "on 1701 send 5014 citys: 1001",
        "on 5037 send 5035 spriteId: 20001 x: 420 z: 1630 dir: 0",
        "on 5004 sprite 20001 playerTroop 1024 1024 pid: 10002 clanName: \"Local player\" clanLevel: 1 "
        "power: 1000 moveSpeed: 6 kingdomId: 101",
        "on 5004 sprite 30001 monster 1049 1024 cfgId: 1001 power: 300 moveSpeed: 1",
        "on 5004 send 5034 spriteId: 30001 coords: 1049 coords: 1026",
        "on 5004 sprite 40001 pickup 1010 1040 itemInfo { cfgId: 1 } needEnergy: 5",
        "on 5004 sprite 1001 citySprite 0 0 avatar { id: 1001 kingdomId: 101 } maxDurable: 5000 "
        "nowDurable: 5000 coin: 100",
        stop + "send 1506 spriteId: 20001 isBattling: true",
        stop + "send 1502 attacker: 20001 defender: 30001 damage: 150 troopPower: 150",
        stop + "send 1502 attacker: 30001 defender: 20001 damage: 40 troopPower: 960",
        stop + "send 1502 attacker: 20001 defender: 30001 damage: 150 troopPower: 0",
        stop + "send 1506 spriteId: 20001 isBattling: false",
        stop + "send 1504 isWin: true",
    };
}

}  // namespace fakeserver
