#include "tools/fake_game_server/server/FakeGameServer.h"
#include "tools/fake_game_server/server/Scenarios.h"

namespace fakeserver {

// The sign-in road with a bag (three wheat, an energy potion, a head and an amulet piece), one hero
// (10101) wearing nothing, the main troop in
// city 1001, and the market's answers: a stock of two wheat slots (9001 with one unit left, 9004
// untouched) and an energy potion; purchases as asked; a sale that removes the sold stack before
// its answer; an item use that empties the potion; wear and strip answered with the hero wearing
// only the piece just put on (or nothing).
std::vector<std::string> ScenarioMarket() {
    auto lines = FakeGameServer::Scenario("road");
    const std::vector<std::string> market = {
        "on 105 send 1201 items { uid: 7001 cfgId: 1001001 count: 3 } items { uid: 7002 cfgId: 1041001 count: 1 } "
        "items { uid: 7003 cfgId: 2021001 count: 1 equipInfo { position: 21 quality: 2 level: 1 power: 100 } } "
        "items { uid: 7004 cfgId: 2022001 count: 1 equipInfo { position: 22 quality: 2 level: 1 power: 80 } } "
        "currencies { key: 5 value: 1000 } currencies { key: 1 value: 50 }",
        "on 105 send 1301 heroes { cfgId: 10101 level: 1 }",
        "on 105 send 1706 troopId: 20001 cityId: 1001",
        "on 1736 send 1737 code: 0 cityCfgId: {cityCfgId} "
        "shops { key: 1 value { shopId: 9001 buyCount: 19 itemInfo { cfgId: 1001001 count: 1 } } } "
        "shops { key: 2 value { shopId: 9004 buyCount: 0 itemInfo { cfgId: 1001001 count: 1 } } } "
        "shops { key: 3 value { shopId: 9002 buyCount: 0 itemInfo { cfgId: 1041001 count: 1 } } }",
        "on 1738 send 1739 code: 0 cityCfgId: {cityCfgId} buyIndex: {buyIndex} buyCount: {buyCount}",
        "on 1740 send 1204 itemUids: {itemUid}",
        "on 1740 send 1741 code: 0 cityCfgId: {cityCfgId} itemUid: {itemUid} addCoin: 10 itemCfgId: 1001001 "
        "itemEquipQuality: -1",
        "on 1205 send 1206 code: 0",
        "on 1205 send 1203 items { uid: 7002 cfgId: 1041001 count: 0 }",
        "on 1305 send 1302 hero { cfgId: {heroId} equips { uid: {itemUid} cfgId: 2021001 count: 1 "
        "equipInfo { position: {position} quality: 2 level: 1 power: 100 } } }",
        "on 1306 send 1302 hero { cfgId: {heroId} }",
    };
    lines.insert(lines.end(), market.begin(), market.end());
    return lines;
}

}  // namespace fakeserver
