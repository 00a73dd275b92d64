#include <algorithm>

#include "tools/fake_game_server/server/FakeGameServer.h"
#include "tools/fake_game_server/server/Scenarios.h"

namespace fakeserver {

// The client's tour of every screen: the arena road (a player past the arena's tutorial, one duel)
// of a family at level 3 whose chapter task 1001 is finished, so that every HUD feature button's
// unlock rule is met, and whose chapter 1 ends with a hero's level-up; with a bag and purse, a hero list, a mail
// with items (and one more), a chat line and the GM commands, the war notice and legion invitation that the
// kingdom screen's war request brings, an NPC troop to talk to, and the answers of the HUD, city-service, market, hero, kingdom, mail and chat scenarios (their rules
// past the sign-in road, without their own sign-in notices).
std::vector<std::string> ScenarioTour() {
    // A second personal mail with items, claimed by its own button.
    const std::string kMailThree =
        "emailInfos { id: 3 templateId: 1000101 receiveTime: 3000 items { itemCfgId: 1 count: 50 } attachCanGet: true }";
    auto lines = ScenarioArena();
    for (auto& line : lines) {
        // The road's teleport answer serves its capital 1001 only.
        if (line.starts_with("on 5037 send 5035 ")) line.insert(std::string("on 5037 ").size(), "if cityCfgId 1001 ");
        if (line.starts_with("on 105 send 3010 ")) {
            line = "on 105 send 3010 mainCityId: 1 level: 3 exp: 400 haveReceiveLevel: 1 playerName: \"Local player\" "
                   "arenaLevel: 1 arenaStage: 3";
        }
    }
    std::vector<std::string> tour = {
        "on 105 send 2301 finishTasks { key: 1001 value: true } finishTasks { key: 10101 value: true }",
        // A hero's level-up finishes chapter 1 (its tasks claimed, its own reward waiting); that
        // reward's claim is answered. Before the kingdom is joined, a second chapter would send the
        // player to the kingdom choice at once.
        "on 1304 send 2301 finishTasks { key: 1001 value: true } finishTasks { key: 10101 value: true } "
        "finishTasks { key: 10102 value: true } finishTasks { key: 10103 value: true } finishTasks { key: 10100 value: false }",
        "on 2302 send 2303 code: 0 taskCfgId: {taskCfgId}",
        // The GM console's commands, known before the HUD shows.
        "on 105 send 3003 gmInfos { group: \"Item\" name: \"additem\" title: \"Add item\" comment: \"{id} {count}\" } "
        "gmInfos { group: \"Tools\" name: \"echo\" title: \"Echo\" comment: \"{text}\" }",
        // The kingdom screen's war request brings a war declaration on the kingdom joined and a
        // legion's invitation.
        "on 2021 send 2023 srcId: 101 srcPower: 4000 targetId: 102 targetPower: 5000 war: true",
        "on 2021 send 2059 info { leader { id: 4 level: 1 name: \"Scout\" } power: 100 troops: 1 point: 0.2 }",
        "on 105 send 1201 items { uid: 1 cfgId: 1001001 count: 5 } items { uid: 2 cfgId: 1001002 count: 2 } "
        "items { uid: 3 cfgId: 1042001 count: 5 } items { uid: 4 cfgId: 1043001 count: 10 } "
        "items { uid: 5 cfgId: 1041001 count: 1 } items { uid: 6 cfgId: 2021010 count: 1 equipInfo { position: 21 quality: 1 "
        "level: 1 power: 10 props { key: 2006 value: 0.05 } props { key: 2005 value: 12 } } } "
        "currencies { key: 5 value: 100000 } currencies { key: 1 value: 500 }",
        // The helmet of the sign-in bag (a flat defence and a share of crits, listed out of id order),
        // sold from the bag's detail panel for 25 coins before the city.
        "on 1740 if itemUid 6 send 1204 itemUids: 6",
        "on 1740 if itemUid 6 last send 1741 code: 0 cityCfgId: {cityCfgId} itemUid: 6 addCoin: 25 itemCfgId: 2021010 itemEquipQuality: 1",
        "on 105 send 5005 soldierCount: 10 soldierMax: 20",
        "on 105 send 1301 heroes { cfgId: 10103 troopId: 20001 isChief: true level: 1 exp: 0 power: 500 "
        "props { key: 2003 value: 10 } props { key: 2004 value: 5 } props { key: 2005 value: 5 } props { key: 2006 value: 5 } } "
        "heroes { cfgId: 10101 level: 1 } heroes { cfgId: 10102 level: 1 }",
        "on 105 send 2503 emailInfos { id: 1 templateId: 1000101 receiveTime: 5000 items { itemCfgId: 1 count: 100 } "
        "attachCanGet: true } emailInfos { id: 2 templateId: 1000101 receiveTime: 1000 read: true } " + kMailThree,
        // The whole mailbox is asked for each time the world map is entered.
        "on 2501 send 2502 emailInfos { id: 1 templateId: 1000101 receiveTime: 5000 items { itemCfgId: 1 count: 100 } "
        "attachCanGet: true } emailInfos { id: 2 templateId: 1000101 receiveTime: 1000 read: true } " + kMailThree,
        "on 105 send 2404 chatInfos { channel: 0 senderRid: 7 senderName: \"Scout\" msg: \"Welcome\" }",
        // The teleport puts the troop at the city's place in Table_City, where the client stands
        // the city whatever its notice says: the capitals 2001 and 3001 of kingdoms 102 and 103.
        "on 5037 if cityCfgId 2001 sprite 2001 citySprite 1620 1600 avatar { id: 2001 kingdomId: 102 } maxDurable: 5000 "
        "nowDurable: 5000 coin: 100",
        "on 5037 if cityCfgId 2001 send 5035 spriteId: 20001 x: 1620 z: 1600 dir: 0",
        // The family has risen to level 24 by then, the lowest whose visits reach a capital
        // (Table_Player_level City_visit 5); a new sign-in brings back the level 3 of its notice.
        "on 5037 if cityCfgId 2001 send 3010 mainCityId: 1 level: 24 exp: 27600 haveReceiveLevel: 1 "
        "playerName: \"Local player\" arenaLevel: 1 arenaStage: 3",
        "on 5037 if cityCfgId 3001 sprite 3001 citySprite 1030 380 avatar { id: 3001 kingdomId: 103 } maxDurable: 5000 "
        "nowDurable: 5000 coin: 100",
        "on 5037 if cityCfgId 3001 send 5035 spriteId: 20001 x: 1030 z: 380 dir: 0",
        // The city screen's data carries the player's own arena progress: a first-arena stage there
        // would send the troop into the arena tutorial as it leaves the city.
        "on 1713 send 1714 citySpriteId: {cityId} cityCfgId: {cityId} arenaLevel: 1 arenaStage: 3 arenaScore: 120",
        // An NPC troop of no kingdom 24 units behind the map's entry point, away from the wolf and
        // the chest, where the duel puts the troop back: troop -3 (the character of Npc row 3) with
        // delegation task 21, whose acceptance in its dialogue is answered.
        "on 5004 sprite -3 playerTroop 1004 1010 clanName: \"npc_name_3\" power: 800 moveSpeed: 3",
        "on 5004 send 5008 spriteId: -3 taskId: 21",
        "on 2305 send 2306 code: 0 delegationTasks { runningTasks { receiveNpcTroopId: {npcSpriteId} npcTaskId: 21 } }",
    };
    // The answers of those scenarios, without the notices of their own sign-in.
    const auto road = FakeGameServer::Scenario("road");
    for (const char* name : {"hud", "city", "market", "heroes", "kingdom", "social"}) {
        const auto more = FakeGameServer::Scenario(name);
        for (const auto& line : more) {
            if (line.starts_with("on 105 ") || line.starts_with("on 1713 send 1714 ") ||
                std::find(road.begin(), road.end(), line) != road.end()) {
                continue;
            }
            // The tour's goto and pick-ups have answers of their own, for its own targets.
            if (line.starts_with("on 5038 ") || line.starts_with("on 5021 ")) continue;
            if (std::find(tour.begin(), tour.end(), line) != tour.end()) continue;
            tour.push_back(line);
        }
    }
    // Each side's own lines come first: a rule of theirs answers before a general one.
    for (const auto& side : {ScenarioTourMarketHeroes(), ScenarioTourTroopsMail(), ScenarioTourTasksMap(), ScenarioTourNotices(),
                            ScenarioTourStates(), ScenarioTourCoverage()}) {
        lines.insert(lines.end(), side.begin(), side.end());
    }
    lines.insert(lines.end(), tour.begin(), tour.end());
    // The second leave, the city screen's, drops the connection once the troop is out, so that the
    // client reconnects from the world map and signs in again; the first, the HUD's at the capital,
    // is only answered.
    lines.push_back("on 1705 nth 2 close");
    // The reconnect's sign-in lists the captive task that NPC 7 gave under way, and NPC 12's task 23
    // (bringing, as NPC 3's task 21 does), after the chapter's own list of every sign-in; the
    // captive task's trace from the task list is answered with the troop's place and the lists as
    // they stand.
    const std::string running = "runningTasks { receiveNpcTroopId: -7 npcTaskId: 22 targetTroopId: 30001 targetName: \"npc_name_7\" } "
                                "runningTasks { receiveNpcTroopId: -12 npcTaskId: 23 }";
    lines.push_back("on 105 nth 2 send 2301 finishTasks { key: 1001 value: true } finishTasks { key: 10101 value: true } "
                    "delegationTasks { " + running + " }");
    lines.insert(lines.begin(), "on 2309 if npcTaskId 22 last send 2310 code: 0 dialog: true taskInfo { receiveNpcTroopId: -7 "
                                "npcTaskId: 22 targetTroopId: 30001 targetName: \"npc_name_7\" targetPosX: 800 targetPosZ: 900 } "
                                "delegationTasks { " + running + " }");
    return lines;
}

}  // namespace fakeserver
