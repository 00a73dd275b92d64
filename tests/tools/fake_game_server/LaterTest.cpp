/*
 * Runs a fake game server process and checks its "later" command, which puts off another command
 * by some milliseconds. The first test connects the client's socket layer, sends two requests and
 * reads the answers through Receive, which polls by way of WaitUntil. The second needs no client:
 * it feeds malformed lines to the control channel and waits for the error each one brings.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/network/Network.h"
#include "app/network/SocketWorker.h"
#include "login.pb.h"
#include "protocol/MsgFactory.h"
#include "tests/support/StateWait.h"
#include "tools/fake_game_server/control/FakeGameServerProcess.h"
#include "troop.pb.h"

namespace {

using app::Network;
using app::SocketState;
using fakeserver::FakeGameServerProcess;

// Polls about once a millisecond and gives up with false after kStateWait. The condition is tried
// before the clock is read, so one that already holds succeeds at once.
template <class Ready>
bool WaitUntil(const Ready& ready) {
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kStateWait;
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The received messages, "<code> <text>", until `count` have come.
std::vector<std::string> Receive(Network& network, std::size_t count) {
    std::vector<std::string> got;
    // A node with a null value marks the queue as empty for now. Each poll drains the queue, so
    // the result can exceed count; after a timeout it is shorter, and the caller's comparison then
    // shows what is missing.
    WaitUntil([&] {
        for (auto node = network.GetRecievePD(); node.value; node = network.GetRecievePD()) {
            got.push_back(std::to_string(node.msgCode) + " " + node.value->ShortDebugString());
        }
        return got.size() >= count;
    });
    return got;
}

// A late answer keeps its request's fields and holds no other answer up: the request sent after
// it is answered first. A control line may come late too.
TEST(FakeServerLater, AnswersLateWithoutHoldingTheOtherAnswersUp) {
    FakeGameServerProcess server({"--scenario", "idle"});
    ASSERT_TRUE(server.Started());
    // Only this rule is delayed, by a second. {troopId} is filled from the request, so 20001 has
    // to survive the wait.
    server.Command("on 1311 later 1000 send 1312 troopId: {troopId} main: true");
    server.Command("on 101 send 102 accountId: 7");
    app::SocketWorker worker;
    auto network = Network::Create(worker.Context(), msg::MsgFactory::Instance());
    network->Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(WaitUntil([&] { return network->GetState() == SocketState::ConnectSucceed; }));
    ASSERT_TRUE(network->ChangeState(SocketState::ConnectSucceed, SocketState::Connecting));
    ASSERT_TRUE(server.WaitFor("CONNECTED"));

    auto detail = std::make_shared<msg::troop::TroopDetailInfoReq>();
    detail->set_troopid(20001);
    // The request with the late answer goes first, yet 102 is expected ahead of 1312 below.
    network->SendPB(1311, detail);
    network->SendPB(101, std::make_shared<msg::login::AuthReq>());
    ASSERT_TRUE(network->Update());
    EXPECT_EQ(Receive(*network, 2), (std::vector<std::string>{"102 accountId: 7", "1312 troopId: 20001 main: true"}));

    server.Command("later 10 send 3001 code: 4");
    EXPECT_EQ(Receive(*network, 1), (std::vector<std::string>{"3001 code: 4"}));
    EXPECT_TRUE(server.Untaken("ERROR").empty());
    network->Dispose();
}

TEST(FakeServerLater, ABadDelayOrNoCommandIsAnError) {
    FakeGameServerProcess server;
    ASSERT_TRUE(server.Started());
    // In turn: no arguments, no command, a delay that is not a number, a negative one and one that
    // is too large.
    for (const char* line : {"later", "later 10", "later x send 3001", "later -1 send 3001", "later 600001 send 3001"}) {
        server.Command(line);
        EXPECT_TRUE(server.WaitFor("ERROR usage: later <ms> <command>")) << line;
    }
    // The server still answers its control channel after all five errors.
    ASSERT_TRUE(server.Sync());
}

}  // namespace
