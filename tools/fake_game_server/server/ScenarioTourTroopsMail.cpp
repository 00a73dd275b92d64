#include "tools/fake_game_server/server/Scenarios.h"

namespace fakeserver {

// The troops', the mail's and the family's answers on the tour, on top of the general ones (the
// troop edits, the mail claims and deletes and the level claim are answered there).
//
// The main troop's infantry have five soldiers ready to rise a level: its detail is answered once
// more after the general answer, so that this one is the troop's last word. One soldier dismissed
// pays back its Fire_return, one upgraded becomes the next kind of its row (101 to 102); the edit
// of the troop's heroes brings its new power. The family's level 2 reward adds its 20 diamonds; a
// rename comes back in the player's notice; the GM console's additem adds what it names; a large
// energy potion (none held) is bought for 4 diamonds and used, which fills the energy, so that
// the small one after it is refused as the energy is full (Table_Tips 195); the paid auto battle
// costs its 50 diamonds.
//
// The rename's notice finds the family at level 10, which opens a second troop slot and two vice
// heroes. Hero 10101 made the chief of a new troop becomes extra troop 20002; 10102 added as its vice
// joins it; the troop dismissed frees both. Each answer pushes the changed heroes, then the troop
// list, as the store rebuilds the shown troop from both. The older troop screen's upgrade also
// brings the troop's state with a recovery under way.
std::vector<std::string> ScenarioTourTroopsMail() {
    const std::string infantry = "soldiers { soldierCfgId: 101 count: 100 upgradeCount: 5 basePower: 1000 totalPower: 1000 }";
    return {
        // Mail 3, read and claimed by its own button; the delete removes it with the other two.
        "on 2504 if id 3 last send 2505 attachGet: {attachGet} emailInfo { id: 3 templateId: 1000101 receiveTime: 3000 read: true "
        "attachGet: {attachGet} items { itemCfgId: 1 count: 50 } attachCanGet: true }",
        "on 2506 last send 2507 ids: 1 ids: 2 ids: 3",
        "on 1313 if chiefId 10101 send 1314 troopId: 20002",
        "on 1313 if chiefId 10101 send 1302 hero { cfgId: 10101 troopId: 20002 isChief: true level: 1 }",
        "on 1313 if chiefId 10101 last send 1310 mainTroopId: 20001 extTroopIds: 20002",
        "on 1315 if troopId 20002 send 1302 hero { cfgId: 10102 troopId: 20002 level: 1 }",
        "on 1315 if troopId 20002 last send 1310 mainTroopId: 20001 extTroopIds: 20002",
        "on 1316 if troopId 20002 send 1302 hero { cfgId: 10101 level: 1 }",
        "on 1316 if troopId 20002 send 1302 hero { cfgId: 10102 level: 1 }",
        "on 1316 if troopId 20002 last send 1310 mainTroopId: 20001",
        "on 1320 if cfgId 101 send 5005 injures: 2 soldierCount: 10 soldierMax: 20 remainRecoverTime: 90000",
        "on 105 on 1311 send 1312 troopId: {troopId} main: true " + infantry + " power: 900 nowTroops: 100 maxTroops: 200",
        "on 1315 send 1312 troopId: {troopId} main: true " + infantry + " power: 950 nowTroops: 100 maxTroops: 200",
        "on 1322 if soldierCfgId 101 send 1323 soldierCfgId: 101 addCoin: 1",
        "on 1322 if soldierCfgId 101 send 1312 troopId: 20001 main: true soldiers { soldierCfgId: 101 count: 99 upgradeCount: 5 "
        "basePower: 990 totalPower: 990 } power: 890 nowTroops: 99 maxTroops: 200",
        "on 1321 if cfgId 101 send 1325 soldierCfgId: 101 nextSoldierCfgId: 102",
        "on 1321 if cfgId 101 send 1312 troopId: 20001 main: true soldiers { soldierCfgId: 101 count: 98 upgradeCount: 4 "
        "basePower: 980 totalPower: 980 } soldiers { soldierCfgId: 102 count: 1 basePower: 20 totalPower: 20 } power: 900 "
        "nowTroops: 99 maxTroops: 200",
        // The older troop screen's upgrade has no answer of its own: the troop's detail and list.
        "on 1320 if cfgId 101 send 1312 troopId: {troopId} main: true soldiers { soldierCfgId: 101 count: 97 upgradeCount: 3 "
        "basePower: 970 totalPower: 970 } soldiers { soldierCfgId: 102 count: 2 basePower: 40 totalPower: 40 } power: 910 "
        "nowTroops: 99 maxTroops: 200",
        "on 1320 if cfgId 101 send 1310 mainTroopId: 20001",
        "on 3013 send 1202 currencies { key: 1 value: 520 }",
        "on 3015 send 3010 mainCityId: 1 level: 10 exp: 4500 haveReceiveLevel: 2 playerName: \"{name}\" arenaLevel: 1 arenaStage: 3",
        "on 3002 send 1203 items { uid: 7 cfgId: 1013001 count: 3 }",
        "on 1207 if buyItems.itemCfgId 1041002 send 1208 code: 0 buyItems { itemCfgId: 1041002 count: 1 }",
        "on 1207 if buyItems.itemCfgId 1041002 send 1203 items { uid: 6 cfgId: 1041002 count: 1 }",
        "on 1207 if buyItems.itemCfgId 1041002 send 1202 currencies { key: 1 value: 516 }",
        "on 1205 if useItem.itemCfgId 1041002 send 1206 code: 0 useItem { itemCfgId: 1041002 count: 1 }",
        "on 1205 if useItem.itemCfgId 1041002 send 1204 itemUids: 6",
        "on 1205 if useItem.itemCfgId 1041002 send 3007 recovers { recoverType: energy nowValue: 100 maxValue: 100 interval: 300000 }",
        "on 1205 if useItem.itemCfgId 1041001 send 1206 code: 195 useItem { itemCfgId: 1041001 count: 1 }",
        "on 5046 send 1202 currencies { key: 1 value: 466 }",
    };
}

}  // namespace fakeserver
