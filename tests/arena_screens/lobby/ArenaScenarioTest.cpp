// The fake game server's "arena" scenario answers the reported rank with the duel's rewards.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/network/Network.h"
#include "app/network/SocketWorker.h"
#include "protocol/MsgFactory.h"
#include "protocol/city.pb.h"
#include "tests/app/network/ConnectedNetwork.h"
#include "tests/app/network/NetworkTestSupport.h"
#include "tools/fake_game_server/control/FakeGameServerProcess.h"

namespace {

// Runs the server as a separate process and talks to it over a real connection, so request and
// answer pass through actual message encoding.
TEST(ArenaScenarioTest, TheReportedRankIsAnsweredWithARankAndAFirstPassReward) {
    fakeserver::FakeGameServerProcess server({"--scenario", "arena"});
    ASSERT_TRUE(server.Started());
    app::SocketWorker worker;
    auto network = nettest::ConnectedNetwork(worker, server.Port());
    ASSERT_NE(network, nullptr);
    auto req = std::make_shared<msg::city::FinishArenaReq>();
    req->set_rank(3);
    network->SendPB(1709, req);
    ASSERT_TRUE(network->Update());

    std::shared_ptr<const msg::city::FinishArenaAck> ack;
    nettest::WaitUntil([&] {
        // Each poll empties the receive queue, dropping messages with other codes. A value of the
        // wrong type casts to null, so the wait simply goes on.
        for (auto node = network->GetRecievePD(); node.value; node = network->GetRecievePD()) {
            if (node.msgCode == 1710) ack = std::dynamic_pointer_cast<const msg::city::FinishArenaAck>(node.value);
        }
        return ack != nullptr;
    });
    // If the wait ends without an answer, ack is still null and the test has to stop before
    // reading it.
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->rank(), 3);
    ASSERT_EQ(ack->rankreward_size(), 1);
    EXPECT_EQ(ack->rankreward(0).count(), 200);
    ASSERT_EQ(ack->passreward_size(), 1);
    EXPECT_EQ(ack->passreward(0).itemcfgid(), 2);
    EXPECT_EQ(ack->passreward(0).count(), 50);
}

}  // namespace
