#include "tools/fake_game_server/server/FakeGameServer.h"
#include "tools/fake_game_server/server/Scenarios.h"

namespace fakeserver {

// The sign-in road, then the kingdom and legion exchanges with fixed answers: an offer of three
// kingdoms with the reward on the second, the join, the kingdom of four members (levels 5, 3, 3
// and 1, one a robot and one an NPC), two war relations, the legion list with the player's own
// legion of another member, the legion details of the player's own, the invitation and leave answers and the kingdom quit.
// A war notice (2023) and a legion invitation (2059) are pushed from the control channel
// ("send 2023 srcId: 101 targetId: 102 war: true", "send 2059 info { leader { id: 7 name: \"Scout\" } }"); a
// legion list that names the player's own legion is a control rule as well ("on 2053 send 2054 ...").
std::vector<std::string> KingdomScenario() {
    auto lines = FakeGameServer::Scenario("road");
    const std::string members =
        "members { id: 10002 level: 5 name: \"Local player\" power: 900 online: true } "
        "members { id: 3 level: 3 robot: true name: \"robot_name_m1\" power: 300 } "
        "members { id: -7 level: 3 name: \"npc_name_7\" power: 200 } "
        "members { id: 4 level: 1 name: \"Scout\" power: 100 online: true influence: 35 }";
    const std::string own = "leader { id: 10002 level: 5 name: \"Local player\" } power: 900 troops: 1 point: 0.5";
    const std::vector<std::string> kingdom = {
        "on 2012 send 2013 kingdomIds: 101 kingdomIds: 102 kingdomIds: 103 rewardKingdomId: 102 "
        "rewardItems { itemCfgId: 1 count: 500 } joinCount: 1",
        "on 2003 send 2004 kingdomInfo { id: {kingdomId} kingId: 1 kingName: \"King\" totalPower: 5000 " + members + " }",
        "on 2009 send 2010 kingdomInfo { id: 102 kingId: 1 kingName: \"King\" kingAvatar: \"UI_Hero_Head_1101\" "
        "influence: 120 totalPower: 5000 " + members + " }",
        "on 2021 send 2022 relations { kingdom: 101 war: true power: 4000 cityNum: 2 kingChiefId: 1101 } "
        "relations { kingdom: 103 war: false power: 3000 cityNum: 1 kingChiefId: 1103 }",
        "on 2057 echo founded",
        "on 2053 send 2054 info { leader { id: 4 level: 1 name: \"Scout\" } power: 100 troops: 1 point: 0.2 }",
        "on 2055 send 2056 info { simpleInfo { " + own + " } members { id: 3 level: 3 robot: true name: \"robot_name_m1\" } "
        "addPointNeedCost: 40 }",
        "on 2058 send 2061 yes: true pid: {pid}",
        "on 2058 send 2069 pid: {pid} troopId: 1",
        "on 2060 send 2054 info { " + own + " }",
        "on 2062 send 2063 pid: 10002",
        "on 2064 send 2065",
        "on 2066 send 2067 point: 0.6",
        "on 2066 send 2070 addPointNeedCost: 50",
        "on 2072 send 2063 pid: {pid}",
        "on 2007 send 2008",
    };
    lines.insert(lines.end(), kingdom.begin(), kingdom.end());
    return lines;
}

}  // namespace fakeserver
