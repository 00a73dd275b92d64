/*
 * Exercises single Network connections without a manager, so each test does by hand what the
 * manager otherwise does. It takes the reported state with ChangeState, runs the send pass with
 * Update and takes messages out with GetRecievePD. Receiving and connecting go on in the
 * background through the fixture's SocketWorker, whereas queued requests are written when a test
 * calls Update. Connect leads to ConnectSucceed or ConnectFailed, the caller's change to
 * Connecting makes the connection an established one, and a break shows as Disconnect.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/network/Network.h"
#include "app/network/SocketWorker.h"
#include "login.pb.h"
#include "player.pb.h"
#include "protocol/MsgFactory.h"
#include "public_structs.pb.h"
#include "tests/app/network/NetworkTestSupport.h"
#include "tests/support/RefusingPort.h"
#include "tools/fake_game_server/control/FakeGameServerProcess.h"
#include "tests/support/StateWait.h"

namespace {

using app::Network;
using app::SocketState;
using fakeserver::FakeGameServerProcess;
using nettest::WaitUntil;

using testsupport::RefusingPort;

class NetworkSocket : public ::testing::Test {
protected:
    std::shared_ptr<Network> NewNetwork(Network::Limits limits = Network::Limits()) {
        return Network::Create(worker_.Context(), msg::MsgFactory::Instance(), limits);
    }

    // Connects and takes the state the manager would give it once reported.
    std::shared_ptr<Network> Connected(FakeGameServerProcess& server, Network::Limits limits = Network::Limits()) {
        // These are EXPECTs because a gtest ASSERT cannot be used in a function that returns a
        // value. After a failure the caller still gets the network, whatever state it is in.
        EXPECT_TRUE(server.Started());
        auto network = NewNetwork(limits);
        network->Connect("127.0.0.1", server.Port());
        EXPECT_TRUE(WaitUntil([&] { return network->GetState() == SocketState::ConnectSucceed; }));
        // The first argument is the state the connection must be in for the change to happen.
        // Connecting, in spite of its name, is the state of an established connection, the one in
        // which Update writes.
        EXPECT_TRUE(network->ChangeState(SocketState::ConnectSucceed, SocketState::Connecting));
        EXPECT_TRUE(server.WaitFor("CONNECTED"));
        return network;
    }

    // Takes received messages until `count` have arrived (or the wait runs out).
    static std::vector<Network::ReceiveNode> Receive(Network& network, std::size_t count) {
        std::vector<Network::ReceiveNode> got;
        WaitUntil([&] {
            // A null value means the ring is empty for now. Each poll takes all that is there, so
            // the result can be longer than count; when the wait runs out it is shorter, which
            // callers check by size.
            for (auto node = network.GetRecievePD(); node.value; node = network.GetRecievePD()) got.push_back(node);
            return got.size() >= count;
        });
        return got;
    }

    // Its context runs the completions of every network made here. As a fixture member it outlives
    // the networks that tests hold in local variables.
    app::SocketWorker worker_;
};

// Gives for example "3001 code: 5". A message without set fields leaves just the code and a space,
// as in "106 ".
std::string Describe(const Network::ReceiveNode& node) {
    return std::to_string(node.msgCode) + " " + node.value->ShortDebugString();
}

TEST_F(NetworkSocket, WritesFramesAndReceivesTheAnswers) {
    FakeGameServerProcess server({"--scenario", "login"});
    auto network = Connected(server);

    auto auth = std::make_shared<msg::login::AuthReq>();
    auth->set_type("anonymous");
    auth->set_user("device-1");
    auth->mutable_clientinfo()->set_platform("ANDROID");
    network->SendPB(101, auth);
    network->SendPB(3008, std::make_shared<msg::player::PlayerLevelUpReq>());
    // One pass writes both queued requests.
    ASSERT_TRUE(network->Update());

    auto line = server.WaitFor("RECV 101 ");
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, "RECV 101 msg.login.AuthReq type: \"anonymous\" user: \"device-1\" clientInfo { platform: \"ANDROID\" }");
    // A message without set fields travels as the 8-byte frame of length 4.
    EXPECT_TRUE(server.WaitFor("RECV 3008 msg.player.PlayerLevelUpReq "));

    auto got = Receive(*network, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].msgCode, 102);
    auto ack = std::dynamic_pointer_cast<msg::login::AuthAck>(got[0].value);
    ASSERT_NE(ack, nullptr);
    // Stops the test here if the list is empty, since server(0) below needs an entry.
    ASSERT_EQ(ack->server_size(), 1);
    EXPECT_EQ(ack->server(0).name(), "Local");
    EXPECT_EQ(ack->character(0).id(), 10001);
}

// The test realm's rules: every matching rule answers, but one marked "last" ends the answer.
TEST_F(NetworkSocket, ALastRuleAnswersInPlaceOfTheRulesAfterIt) {
    FakeGameServerProcess server({"--scenario", "idle"});
    server.Command("on 101 if type refused last send 102 accountId: 9");
    server.Command("on 101 send 102 accountId: {type}");
    auto network = Connected(server);
    // "refused" matches both rules, but the first is marked last, so it alone answers with 9. "7"
    // fails the first rule's condition and is answered by the second, which puts the request's
    // type into accountId.
    for (const char* type : {"refused", "7"}) {
        auto auth = std::make_shared<msg::login::AuthReq>();
        auth->set_type(type);
        network->SendPB(101, auth);
        ASSERT_TRUE(network->Update());
        ASSERT_TRUE(server.WaitFor("RECV 101 "));
    }
    // Closes the sequence: an unwanted extra answer to an earlier request would arrive ahead of it
    // and show among the three messages.
    server.Command("send 3001 code: 5");
    auto got = Receive(*network, 3);
    std::vector<std::string> seen;
    for (const auto& node : got) seen.push_back(Describe(node));
    EXPECT_EQ(seen, (std::vector<std::string>{"102 accountId: 9", "102 accountId: 7", "3001 code: 5"}));
}

TEST_F(NetworkSocket, ReceivesWhateverShapeTheFramesArriveIn) {
    FakeGameServerProcess server;
    auto network = Connected(server);
    const std::string tip3 = nettest::Frame(3001, std::string("\x08\x03", 2));
    server.Command("split 3 3001 code: 1");                      // one frame over many receives
    server.Command("burst 20 3001 code: 2");                     // many frames in one receive
    server.Command("raw 010000000102000000010203000000010203");  // lengths 1 to 3: skipped
    server.Command("sendraw 8000 0801");                         // a code without a message type
    server.Command("sendraw 3001 120561");                       // a payload that does not parse
    server.Command("send 0 pid: 7");                             // code 0 names TroopAvatarInfo
    server.Command("raw " + nettest::Hex(tip3.substr(0, 2)));    // a partial length word
    server.Command("sleep 20");
    server.Command("raw " + nettest::Hex(tip3.substr(2)));
    server.Command("send 106");                                  // length 4: all defaults
    ASSERT_TRUE(server.Sync());

    // 24 is 1 split frame, 20 from the burst, then code 0, the frame cut inside its length word,
    // and 106. The short frames, the unknown code and the payload that does not parse yield
    // nothing, and they do not break the connection either.
    auto got = Receive(*network, 24);
    std::vector<std::string> texts;
    for (const auto& node : got) texts.push_back(Describe(node));
    std::vector<std::string> expected = {"3001 code: 1"};
    for (int i = 0; i < 20; ++i) expected.push_back("3001 code: 2");
    expected.insert(expected.end(), {"0 pid: 7", "3001 code: 3", "106 "});
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(network->GetState(), SocketState::Connecting);
}

// The size adds up to 1572864 bytes: 4 for the length word, 4 for the code, 1 for the field tag, 3
// for the text's length and 1572852 for the text.
TEST_F(NetworkSocket, ALargeFrameIsReceivedWhole) {
    FakeGameServerProcess server;
    auto network = Connected(server);
    // 1.5 MiB on the wire including the length word: GmReq.params of 1572852 bytes.
    server.Command("big 3002 1 1572852");
    auto got = Receive(*network, 1);
    ASSERT_EQ(got.size(), 1u);
    auto gm = std::dynamic_pointer_cast<msg::player::GmReq>(got[0].value);
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->params().size(), 1572852u);
}

TEST_F(NetworkSocket, TheEndOfTheStreamOrABrokenLengthWordDisconnects) {
    const struct {
        const char* what;
        std::string command;
    } cases[] = {
        {"server closes", "close"},
        {"length word 0", "raw 0000000000000000"},
        {"negative length word", "raw ffffffff00000000"},
        {"frame larger than the receive buffer", "raw fcff2000b90b0000"},
    };
    for (const auto& c : cases) {
        FakeGameServerProcess server;
        auto network = Connected(server);
        // Sent ahead of the break, to be taken out after the state has already turned to
        // Disconnect.
        server.Command("send 106 pid: 1");
        server.Command(c.command);
        EXPECT_TRUE(WaitUntil([&] { return network->GetState() == SocketState::Disconnect; })) << c.what;
        auto got = network->GetRecievePD();
        ASSERT_NE(got.value, nullptr) << c.what << ": frames before the break are kept";
        EXPECT_EQ(got.msgCode, 106);
    }
}

TEST_F(NetworkSocket, AConnectThatCannotSucceedFails) {
    RefusingPort refusing;
    auto refused = NewNetwork();
    refused->Connect("127.0.0.1", refusing.Port());
    EXPECT_TRUE(WaitUntil([&] { return refused->GetState() == SocketState::ConnectFailed; }));

    // These are turned down inside Connect, so the state is checked at once, without waiting. The
    // two ports lie just outside the range of 16 bits.
    for (const auto& [address, port] : std::vector<std::pair<std::string, int>>{
             {"::1", 80}, {"not-an-address", 80}, {"", 80}, {"127.0.0.1", -1}, {"127.0.0.1", 65536}}) {
        auto network = NewNetwork();
        network->Connect(address, port);
        EXPECT_EQ(network->GetState(), SocketState::ConnectFailed) << address << ":" << port;
    }
}

TEST_F(NetworkSocket, TheSendPumpWritesOnlyAnEstablishedConnection) {
    FakeGameServerProcess server;
    auto network = NewNetwork();
    network->Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(WaitUntil([&] { return network->GetState() == SocketState::ConnectSucceed; }));
    auto tip = std::make_shared<msg::player::GmReq>();
    tip->set_params("first");
    // The connection has succeeded but has not been taken over by ChangeState. The request is
    // accepted into the queue, and the next Update returns true without writing it; it goes out in
    // the first pass after the change.
    network->SendPB(3002, tip);
    ASSERT_TRUE(network->Update());
    ASSERT_TRUE(server.Sync());
    EXPECT_TRUE(server.Untaken("RECV").empty());

    ASSERT_TRUE(network->ChangeState(SocketState::ConnectSucceed, SocketState::Connecting));
    ASSERT_TRUE(network->Update());
    auto line = server.WaitFor("RECV 3002 ");
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, "RECV 3002 msg.player.GmReq params: \"first\"");
}

TEST_F(NetworkSocket, OnePassWritesEveryQueuedMessageInOrder) {
    FakeGameServerProcess server;
    auto network = Connected(server);
    constexpr int kCount = 100;  // three rings of the chain and a part
    for (int i = 0; i < kCount; ++i) {
        auto gm = std::make_shared<msg::player::GmReq>();
        gm->set_params(std::to_string(i));
        ASSERT_TRUE(network->SendPB(3002, gm));
    }
    EXPECT_EQ(network->PendingSend(), static_cast<std::size_t>(kCount));
    ASSERT_TRUE(network->Update());
    EXPECT_EQ(network->PendingSend(), 0u);
    for (int i = 0; i < kCount; ++i) {
        auto line = server.WaitFor("RECV 3002 ");
        ASSERT_TRUE(line);
        ASSERT_EQ(*line, "RECV 3002 msg.player.GmReq params: \"" + std::to_string(i) + "\"");
    }
}

// A 30-byte frame is 8 bytes of length word and code, 2 bytes of field tag and text length, and 20
// of text. Three frames make 90 of the 100 bytes allowed; a fourth would make 120.
TEST_F(NetworkSocket, PastTheQueuedByteLimitTheConnectionCountsAsBroken) {
    auto small = std::make_shared<msg::player::GmReq>();
    small->set_params(std::string(20, 'p'));  // a frame of 30 bytes
    FakeGameServerProcess server;
    auto network = Connected(server, {.queuedBytes = 100});
    // No send pump runs: three frames fit, the fourth does not.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(network->SendPB(3002, small));
    EXPECT_EQ(network->GetState(), SocketState::Connecting);
    EXPECT_EQ(network->PendingSend(), 3u);

    // SendPB itself sets the state to Disconnect. The refused request is not queued, and the three
    // before it stay counted.
    EXPECT_FALSE(network->SendPB(3002, small));
    EXPECT_EQ(network->GetState(), SocketState::Disconnect);
    EXPECT_EQ(network->PendingSend(), 3u);
}

TEST_F(NetworkSocket, AWriteTheServerDoesNotTakeWithinTheLimitBreaksTheConnection) {
    FakeGameServerProcess server;
    server.Command("stall");
    // The queue may hold 64 MiB, far above the 16 MiB sent below, so that the stalled write and
    // not the queue limit is what breaks the connection.
    auto network = Connected(server, {.writeStall = std::chrono::milliseconds(200), .queuedBytes = 64u << 20});
    auto bulk = std::make_shared<msg::player::GmReq>();
    bulk->set_params(std::string(1024 * 1024, 'x'));
    for (int i = 0; i < 16; ++i) network->SendPB(3002, bulk);  // far more than the socket buffers hold

    // Update blocks in the write, so it runs on another thread, where the test can give up on it
    // by stopping the server.
    auto pass = std::async(std::launch::async, [&] { return network->Update(); });
    if (pass.wait_for(testsupport::kStateWait) != std::future_status::ready) {
        ADD_FAILURE() << "the send pump still waits on a server that takes nothing";
        server.Stop();  // its end breaks the connection under the write
    }
    // The pass returns true although the connection broke during it; the break has to be read from
    // the state.
    EXPECT_TRUE(pass.get());
    EXPECT_EQ(network->GetState(), SocketState::Disconnect);
    EXPECT_EQ(network->PendingSend(), 0u) << "the rest of the pass is dropped, not written";
}

TEST_F(NetworkSocket, AFullReceiveRingStopsReceivingUntilASlotIsFree) {
    FakeGameServerProcess server;
    auto network = Connected(server);
    constexpr int kCount = 2500;
    std::string frames;
    for (int i = 0; i < kCount; ++i) {
        msg::player::TipsNtf tip;
        tip.set_code(i);
        frames += nettest::Frame(3001, tip);
    }
    server.Command("raw " + nettest::Hex(frames));
    // Nothing is taken out meanwhile, so the count stops at the ring's capacity, one below its
    // size, with the remaining messages still to come.
    ASSERT_TRUE(WaitUntil([&] { return network->PendingReceived() == Network::kReceiveQueueSize - 1; }));

    // Taking messages frees slots and lets receiving go on. All 2500 must come out once and in
    // order, with the connection still established.
    auto got = Receive(*network, kCount);
    ASSERT_EQ(got.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(static_cast<const msg::player::TipsNtf&>(*got[static_cast<std::size_t>(i)].value).code(), i);
    }
    EXPECT_EQ(network->GetState(), SocketState::Connecting);
}

TEST_F(NetworkSocket, ADisposedConnectionClosesOnceItsCompletionsHaveEnded) {
    FakeGameServerProcess server;
    {  // established, with a receive pending and data arriving
        auto network = Connected(server);
        std::weak_ptr<Network> weak = network;
        network->Dispose();
        // Gives up the test's own reference. Whatever still keeps the object alive after that is a
        // pending operation, and the weak pointer expires once those have ended.
        network.reset();
        server.Command("burst 50 3001 code: 1");
        EXPECT_TRUE(server.WaitFor("CLOSED"));
        EXPECT_TRUE(WaitUntil([&] { return weak.expired(); }));
    }
    {  // still in its handshake
        auto network = NewNetwork();
        network->Connect("127.0.0.1", server.Port());
        std::weak_ptr<Network> weak = network;
        network->Dispose();
        network.reset();
        EXPECT_TRUE(server.WaitFor("CLOSED"));
        EXPECT_TRUE(WaitUntil([&] { return weak.expired(); }));
    }
}

TEST_F(NetworkSocket, AGracefulDisconnectEndsInDisconnect) {
    FakeGameServerProcess server;
    auto network = Connected(server);
    // Unlike Dispose, this leaves an object whose state can still be followed, and it reaches
    // Disconnect without a call to Update.
    network->Disconnect();
    EXPECT_TRUE(WaitUntil([&] { return network->GetState() == SocketState::Disconnect; }));
    EXPECT_TRUE(server.WaitFor("CLOSED"));
}

// The test realm's GM lines are told apart by one word: the rule runs only on the line whose
// second word is its own, however many spaces the console puts between the words.
TEST_F(NetworkSocket, TheServerAnswersAGmLineByOneOfItsWords) {
    FakeGameServerProcess server({"--scenario", "idle"});
    server.Command("on 3002 ifword params 1 mapnotices send 109 code: 7");
    ASSERT_TRUE(server.Sync());
    auto network = Connected(server);
    // The rule looks at word 1, counted from 0. In the first line that word is "other", the second
    // line has no word 1, and in the third it is "mapnotices" despite the double space, so one
    // answer is due.
    for (const char* params : {"additem other mapnotices  ", "mapnotices", "additem  mapnotices  "}) {
        auto gm = std::make_shared<msg::player::GmReq>();
        gm->set_params(params);
        network->SendPB(3002, gm);
    }
    ASSERT_TRUE(network->Update());
    auto got = Receive(*network, 1);
    // Receive returns at the first answer. Syncing with the server and emptying the ring again
    // gives a wrong second answer the chance to show up in the count.
    ASSERT_TRUE(server.Sync());
    for (auto node = network->GetRecievePD(); node.value; node = network->GetRecievePD()) got.push_back(node);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Describe(got[0]), "109 code: 7");
}

}  // namespace
