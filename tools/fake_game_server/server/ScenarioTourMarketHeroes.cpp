#include <string>
#include <vector>

#include "tools/fake_game_server/server/Scenarios.h"

namespace fakeserver {

// The market's and the heroes' answers on the tour, with the item and currency notices a live
// server sends beside them. The bag they start from is the tour's sign-in bag: wheat (uid 1) × 5,
// flax (uid 2) × 2, experience books (uid 3) × 5, recruit tickets (uid 4) × 10, and the 100500 coins
// the map's notices leave.
//
// - Ten draws spend the ten tickets and bring the new hero 10104, five souls of hero 10101
//   (uid 8001), seven books and a ticket back; one draw spends that ticket for a book.
// - The task orders list 11 (no needs) and 12 and 13 (five wheat and two flax each); delivering 12
//   hands the wheat and flax in and pays its 800 coins and 20 prosperity. A refresh on demand lists
//   13 and a new order 14 (no needs).
// - The forge makes the level 1 shoes ordered (uid 9001, power 30) for their price of 120 coins;
//   a bag notice after it brings two weaker shoes of the same slot (uid 9002, power 20, and uid
//   9003, power 10). Selling 9002 to the city pays 30 coins.
// - The market sells the last wheat of its first slot for 10 coins (uid 11); the second slot is
//   refused at its purchase limit (code 198); selling the wheat gains 10 coins.
// - The souls raise hero 10101 to star 1; the chief 10103 puts the shoes on and takes them off.
// A rule marked "last" answers in place of the general rules of the tour scenario.
std::vector<std::string> ScenarioTourMarketHeroes() {
    const std::string chief = "cfgId: 10103 troopId: 20001 isChief: true level: 1 exp: 0 power: 500 "
                              "props { key: 2003 value: 10 } props { key: 2004 value: 5 } props { key: 2005 value: 5 } "
                              "props { key: 2006 value: 5 }";
    const std::string book = "gachaInfos { gachaItems { cfgId: 1042001 count: 1 } } ";
    std::string tenDraws = "gachaInfos { gachaItems { cfgId: 1042001 count: 1 } } gachaInfos { heroInfo { cfgId: 10104 level: 1 } } "
                           "gachaInfos { gachaItems { cfgId: 301 count: 5 } } gachaInfos { gachaItems { cfgId: 1043001 count: 1 } } ";
    for (int i = 0; i < 6; ++i) tenDraws += book;
    return {
        "on 1745 if recruitNum 10 send 1203 items { uid: 4 cfgId: 1043001 count: 1 } items { uid: 3 cfgId: 1042001 count: 12 } "
        "items { uid: 8001 cfgId: 301 count: 5 }",
        "on 1745 if recruitNum 10 last send 1746 code: 0 cityCfgId: {cityCfgId} lucyValue: 17 " + tenDraws,
        "on 1745 if recruitNum 1 send 1204 itemUids: 4",
        "on 1745 if recruitNum 1 send 1203 items { uid: 3 cfgId: 1042001 count: 13 }",
        "on 1745 if recruitNum 1 last send 1746 code: 0 cityCfgId: {cityCfgId} lucyValue: 18 " + book,
        "on 1730 if refresh true last send 1731 code: 0 cityCfgId: {cityCfgId} tasks { taskId: 13 taskCfgId: 3001 } "
        "tasks { taskId: 14 taskCfgId: 3002 }",
        "on 1730 last send 1731 code: 0 cityCfgId: {cityCfgId} tasks { taskId: 11 taskCfgId: 3002 } "
        "tasks { taskId: 12 taskCfgId: 3001 } tasks { taskId: 13 taskCfgId: 3001 }",
        "on 1732 if taskId 12 send 1204 itemUids: 1 itemUids: 2",
        "on 1732 if taskId 12 send 1202 currencies { key: 5 value: 101300 } currencies { key: 3 value: 20 }",
        "on 1734 send 1203 items { uid: 9001 cfgId: 2025001 count: 1 equipInfo { position: 25 quality: 2 level: 1 power: 30 } }",
        "on 1734 send 1202 currencies { key: 5 value: 101180 }",
        "on 1734 send 1203 items { uid: 9002 cfgId: 2025010 count: 1 equipInfo { position: 25 quality: 1 level: 1 power: 20 } } "
        "items { uid: 9003 cfgId: 2025020 count: 1 equipInfo { position: 25 quality: 1 level: 1 power: 10 } }",
        "on 1740 if itemUid 9002 send 1204 itemUids: 9002",
        "on 1740 if itemUid 9002 send 1202 currencies { key: 5 value: 101210 }",
        "on 1740 if itemUid 9002 last send 1741 code: 0 cityCfgId: {cityCfgId} itemUid: 9002 addCoin: 30 itemCfgId: 2025010 "
        "itemEquipQuality: 1",
        "on 1738 if buyIndex 1 send 1203 items { uid: 11 cfgId: 1001001 count: 1 }",
        "on 1738 if buyIndex 1 send 1202 currencies { key: 5 value: 101200 }",
        "on 1738 if buyIndex 2 last send 1739 code: 198 cityCfgId: {cityCfgId} buyIndex: {buyIndex}",
        "on 1740 if itemUid 11 send 1202 currencies { key: 5 value: 101210 }",
        "on 1303 if heroId 10101 send 1204 itemUids: 8001",
        "on 1303 if heroId 10101 last send 1302 hero { cfgId: 10101 level: 1 starLevel: 1 starStage: 0 }",
        "on 1305 if heroId 10103 last send 1302 hero { " + chief +
            " equips { uid: {itemUid} cfgId: 2025001 count: 1 equipInfo { position: {position} quality: 2 level: 1 power: 30 } } }",
        "on 1306 if heroId 10103 last send 1302 hero { " + chief + " }",
    };
}

}  // namespace fakeserver
