/*
 * Checks the fake game server's scripted answers over a real local connection; no HUD code runs
 * here. Both tests start the server, connect, move the network on from its connected state, queue
 * requests by message number, call Update and then poll for the answers. An answer is turned into
 * a string of its number and its fields, and the strings are compared as one list, so the order of
 * arrival counts as much as the content.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/network/Network.h"
#include "app/network/SocketWorker.h"
#include "city.pb.h"
#include "item.pb.h"
#include "map.pb.h"
#include "protocol/MsgFactory.h"
#include "tests/app/network/NetworkTestSupport.h"
#include "tools/fake_game_server/control/FakeGameServerProcess.h"

namespace {

using app::Network;
using app::SocketState;
using fakeserver::FakeGameServerProcess;

// The fake game server's "hud" scenario answers each HUD request with what the map expects.
TEST(HudScenarioTest, EveryHudRequestGetsItsAnswer) {
    FakeGameServerProcess server({"--scenario", "hud"});
    ASSERT_TRUE(server.Started());
    // The network works on the worker's context, so the worker is declared first: locals are
    // destroyed in reverse order, which lets go of the network before the worker.
    app::SocketWorker worker;
    auto network = Network::Create(worker.Context(), msg::MsgFactory::Instance(), Network::Limits());
    network->Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(nettest::WaitUntil([&] { return network->GetState() == SocketState::ConnectSucceed; }));
    ASSERT_TRUE(network->ChangeState(SocketState::ConnectSucceed, SocketState::Connecting));

    auto visit = std::make_shared<msg::map::VisitCityReq>();
    visit->set_citycfgid(1002);
    auto enter = std::make_shared<msg::city::EnterCityReq>();
    enter->set_cityid(1001);
    auto pickup = std::make_shared<msg::map::PickupItemReq>();
    pickup->set_pickupitemspriteid(40001);
    auto transfer = std::make_shared<msg::map::TransferToCityReq>();
    transfer->set_citycfgid(1001);
    auto hudReq = std::make_shared<msg::city::CityHudReq>();
    hudReq->set_cityid(1001);
    auto go = std::make_shared<msg::map::GoToTaskReq>();
    go->set_taskid(10102);
    // An answer's number cannot be derived from its request: 5013 is answered by 5014, but 1704
    // and 1705 both by 1706, and the transfer 5037 by 5035. That is why the number is part of the
    // compared text.
    network->SendPB(5013, visit);
    network->SendPB(1704, enter);
    network->SendPB(1705, std::make_shared<msg::city::LeaveCityReq>());
    network->SendPB(5021, pickup);
    network->SendPB(5046, std::make_shared<msg::map::StartHangOutReq>());
    network->SendPB(5037, transfer);
    network->SendPB(1713, hudReq);
    network->SendPB(5038, go);
    ASSERT_TRUE(network->Update());

    std::vector<std::string> got;
    // One poll drains the queue until a node without a value comes back. The result of the wait is
    // not asserted; if it runs out, the comparison below fails and prints what had arrived.
    nettest::WaitUntil([&] {
        for (auto node = network->GetRecievePD(); node.value; node = network->GetRecievePD()) {
            got.push_back(std::to_string(node.msgCode) + " " + node.value->ShortDebugString());
        }
        return got.size() >= 8;
    });
    EXPECT_EQ(got, (std::vector<std::string>{
                       "5014 citys: 1001 citys: 1002",
                       "1706 troopId: 20001 cityId: 1001",
                       "1706 troopId: 20001",
                       "5022 pickupItemSpriteId: 40001 pickupItemInfo { itemInfo { cfgId: 1 } needEnergy: 5 } needEnergy: 5 "
                       "troopId: 20001 pid: 10002",
                       "5047 remainHangOutTime: 600000",
                       "5035 spriteId: 20001 x: 420 z: 1630",
                       "1714 citySpriteId: 1001 cityCfgId: 1001 arenaLevel: 1 arenaStage: 1 arenaScore: 120",
                       "5039 taskId: 10102 spriteId: 30001 posX: 1049 posZ: 1024",
                   }));
}

// A rule's condition and placeholders may name a field of one of the request's message fields; a
// path through a missing or repeated field matches nothing.
TEST(HudScenarioTest, RulesReadFieldsOfMessageFields) {
    // Started without a scenario; the rules this test relies on are given by the commands below.
    FakeGameServerProcess server;
    ASSERT_TRUE(server.Started());
    // A rule names the request number, a field path with the value it must have, and the answer to
    // send. A path in braces is filled in from the request, so this answer carries 1041001 back.
    server.Command("on 1205 if useItem.itemCfgId 1041001 send 1206 code: 195 useItem { itemCfgId: {useItem.itemCfgId} }");
    server.Command("on 1205 if useItem.itemCfgId 1041002 send 1206 useItem { count: {useItem.count} }");
    // This rule and the next must not fire. The first path ends in an unknown field and the second
    // starts with one, yet both compare with 1041002, an id that is sent, so a loose match would
    // show up as code 7 or 8.
    server.Command("on 1205 if useItem.nothing 1041002 send 1206 code: 7");
    server.Command("on 1205 if nothing.itemCfgId 1041002 send 1206 code: 8");
    // Sync comes before the connection is made, so the rules are in place when the requests
    // arrive.
    ASSERT_TRUE(server.Sync());
    app::SocketWorker worker;
    auto network = Network::Create(worker.Context(), msg::MsgFactory::Instance(), Network::Limits());
    network->Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(nettest::WaitUntil([&] { return network->GetState() == SocketState::ConnectSucceed; }));
    ASSERT_TRUE(network->ChangeState(SocketState::ConnectSucceed, SocketState::Connecting));
    // Sent in this order, 1041002 matches the rule that returns the count 2 and 1041001 the one
    // with code 195. 1041003 matches no rule and must stay unanswered, so three requests give two
    // answers.
    for (const auto& [cfgId, count] : {std::pair{1041002, 2}, std::pair{1041001, 1}, std::pair{1041003, 1}}) {
        auto use = std::make_shared<msg::item::UseItemReq>();
        use->mutable_useitem()->set_itemcfgid(cfgId);
        use->mutable_useitem()->set_count(count);
        network->SendPB(1205, use);
    }
    ASSERT_TRUE(network->Update());

    std::vector<std::string> got;
    nettest::WaitUntil([&] {
        for (auto node = network->GetRecievePD(); node.value; node = network->GetRecievePD()) {
            got.push_back(std::to_string(node.msgCode) + " " + node.value->ShortDebugString());
        }
        return got.size() >= 2;
    });
    // The wait above stops at two answers. Syncing and draining once more gives a wrong third
    // answer the chance to arrive and break the comparison.
    ASSERT_TRUE(server.Sync());
    for (auto node = network->GetRecievePD(); node.value; node = network->GetRecievePD()) {
        got.push_back(std::to_string(node.msgCode) + " " + node.value->ShortDebugString());
    }
    EXPECT_EQ(got, (std::vector<std::string>{"1206 useItem { count: 2 }", "1206 code: 195 useItem { itemCfgId: 1041001 }"}));
}

}  // namespace
