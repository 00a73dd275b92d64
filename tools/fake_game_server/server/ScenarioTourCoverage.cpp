#include "tools/fake_game_server/server/Scenarios.h"

namespace fakeserver {

// The parts of the game the tour's other sides pass by. The GM console's "additem" with a word of
// its own has the server push:
// - "captives": the own troop as it stands at the border town 2002 (family level 3, kingdom 102, the
//   power the map battle left), holding the rival 20077 captive;
// - "release": the same troop with no captive.
// The kingdom screen's second opening gets its kingdoms' relations only: the war declaration and
// the legion's invitation came with the first.
std::vector<std::string> ScenarioTourCoverage() {
    const std::string gm = "on 3002 ifword params 1 ";
    const std::string troop = "sprite 20001 playerTroop 1500 1380 pid: 10002 clanName: \"Local player\" clanLevel: 3 power: 960 "
                              "moveSpeed: 6 kingdomId: 102";
    return {
        gm + "captives " + troop + " captiveTroops: 20077",
        gm + "release " + troop,
        "on 2021 nth 2 last send 2022 relations { kingdom: 101 war: true power: 4000 cityNum: 2 kingChiefId: 1101 } "
        "relations { kingdom: 103 war: false power: 3000 cityNum: 1 kingChiefId: 1103 }",
    };
}

}  // namespace fakeserver
