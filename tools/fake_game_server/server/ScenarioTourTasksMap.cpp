#include "tools/fake_game_server/server/Scenarios.h"

namespace fakeserver {

// The tasks', the map's, the arena's and the kingdom's answers on the tour.
std::vector<std::string> ScenarioTourTasksMap() {
    return {
        // Joining kingdom 102 tells its cities' owners: its capital 2001 and the border town 2002,
        // which the kingdom screen's territory tab lists.
        "on 2003 send 5040 cityOwners { cityCfgId: 2001 kingdomId: 102 } cityOwners { cityCfgId: 2002 kingdomId: 102 }",
        // The goto of the first chapter's visit task leads to that capital.
        "on 5038 if taskId 10102 send 5039 taskId: 10102 spriteId: 2001 posX: 1620 posZ: 1600 cityCfgId: 2001",
        // The airdrop tip's trace flies the troop to the airdrop city 2002, where Table_City stands it.
        "on 5037 if cityCfgId 2002 sprite 2002 citySprite 1500 1380 avatar { id: 2002 kingdomId: 101 } maxDurable: 3000 "
        "nowDurable: 3000 coin: 50",
        "on 5037 if cityCfgId 2002 send 5035 spriteId: 20001 x: 1500 z: 1380 dir: 0",
        // The player's revive city 1 is none of the map's: its teleport is refused (Table_Tips 3).
        "on 5037 if cityCfgId 1 send 3001 code: 3",
        // The first chapter's own reward claimed, the task list moves on to the second chapter,
        // whose arena task is under way; the NPC's task stays handed in.
        "on 2302 if taskCfgId 10100 send 2301 finishTasks { key: 1001 value: true } finishTasks { key: 10100 value: true } "
        "finishTasks { key: 10101 value: true } finishTasks { key: 10102 value: true } finishTasks { key: 10103 value: true } "
        "runTasks { key: 10201 value: 0 } delegationTasks { finishTasks { receiveNpcTroopId: -3 npcTaskId: 21 } }",
        // The first rank's reward claimed in the lobby finishes the second chapter's arena task;
        // its claim from the HUD's chapter panel is answered (the general answer) with its reward,
        // a recruit ticket, in the bag.
        "on 1716 if arenaCfgId 100101 send 2301 finishTasks { key: 1001 value: true } finishTasks { key: 10100 value: true } "
        "finishTasks { key: 10101 value: true } finishTasks { key: 10102 value: true } finishTasks { key: 10103 value: true } "
        "finishTasks { key: 10201 value: false } delegationTasks { finishTasks { receiveNpcTroopId: -3 npcTaskId: 21 } }",
        "on 2302 if taskCfgId 10201 send 1203 items { uid: 61 cfgId: 1043001 count: 1 }",
        // The NPC's task handed in: it leaves the running list for the finished one.
        "on 2307 send 2308 code: 0 npcTaskId: {npcTaskId} delegationTasks { finishTasks { receiveNpcTroopId: -3 "
        "npcTaskId: {npcTaskId} } }",
        // A soldier to pick up beside the road's chest. The chest was taken by another before the
        // troop's piece reached it (the refusal, with its tip) and leaves the map; the soldier is
        // the troop's, and leaves the map as it is taken.
        "on 5004 sprite 40002 pickup 1030 1046 soldierCfgId: 102 needEnergy: 5",
        "on 5021 if pickupItemSpriteId 40001 send 5022 code: 160 pickupItemSpriteId: 40001",
        "on 5021 if pickupItemSpriteId 40001 send 5002 id: 40001",
        "on 5021 if pickupItemSpriteId 40002 send 5022 code: 0 pickupItemSpriteId: 40002 pickupItemInfo { soldierCfgId: 102 "
        "needEnergy: 5 } needEnergy: 5 troopId: 20001 pid: 10002",
        "on 5021 if pickupItemSpriteId 40002 send 5002 id: 40002",
    };
}

}  // namespace fakeserver
