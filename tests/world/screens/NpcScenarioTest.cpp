// The fake game server's "npc" scenario: the map view brings an NPC troop with its task and action.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/network/Network.h"
#include "app/network/SocketWorker.h"
#include "map.pb.h"
#include "protocol/MsgFactory.h"
#include "tests/app/network/ConnectedNetwork.h"
#include "tests/app/network/NetworkTestSupport.h"
#include "tools/fake_game_server/control/FakeGameServerProcess.h"

namespace {

// Starts the fake server, connects a socket worker to its port, sends one request and drains the
// replies until the wanted ones are in. The task and action messages are compared as exact text,
// in order of arrival.
TEST(NpcScenarioTest, MapViewBringsTheNpcTroopWithItsTaskAndAction) {
    fakeserver::FakeGameServerProcess server({"--scenario", "npc"});
    ASSERT_TRUE(server.Started());
    app::SocketWorker worker;
    auto network = nettest::ConnectedNetwork(worker, server.Port());
    ASSERT_NE(network, nullptr);
    network->SendPB(5004, std::make_shared<msg::map::OpenEyeshotReq>());
    ASSERT_TRUE(network->Update());

    bool troop = false;
    std::vector<std::string> npc;
    nettest::WaitUntil([&] {
        // A node without a value means the queue is empty for now; the next poll carries on.
        for (auto node = network->GetRecievePD(); node.value; node = network->GetRecievePD()) {
            if (node.msgCode == 5001) {
                const auto& s = static_cast<const msg::map::SpriteNtf&>(*node.value);
                // Once found, the troop stays found: a later 5001 without it cannot reset the
                // flag.
                troop = troop || s.ShortDebugString().find("-3") != std::string::npos;
            } else if (node.msgCode == 5008 || node.msgCode == 5010) {
                npc.push_back(std::to_string(node.msgCode) + " " + node.value->ShortDebugString());
            }
        }
        // Because each poll empties the queue first, a surplus message already received lands in
        // npc and fails the exact comparison.
        return troop && npc.size() >= 2;
    });
    EXPECT_TRUE(troop);
    EXPECT_EQ(npc, (std::vector<std::string>{"5008 spriteId: -3 taskId: 21", "5010 spriteId: -3 actionCfgId: 1001"}));
}

}  // namespace
