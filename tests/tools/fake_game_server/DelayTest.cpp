#include <gtest/gtest.h>

#include <algorithm>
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

// The server held far away: its chunks come no earlier than the delay each way, in the order they
// were made. Only lower bounds are read from the clock (a slow machine only makes them later).
namespace {

using app::Network;
using app::SocketState;
using fakeserver::FakeGameServerProcess;
using Clock = std::chrono::steady_clock;

template <class Ready>
bool WaitUntil(const Ready& ready) {
    const auto deadline = Clock::now() + testsupport::kStateWait;
    while (!ready()) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

long long MsSince(Clock::time_point from) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from).count();
}

struct Got {
    std::string text;  // "<code> <message>"
    Clock::time_point at;
};

class FakeServerDelay : public ::testing::Test {
protected:
    // Connects the client's socket layer to the server.
    void Connect(FakeGameServerProcess& server) {
        network_ = Network::Create(worker_.Context(), msg::MsgFactory::Instance());
        network_->Connect("127.0.0.1", server.Port());
        ASSERT_TRUE(WaitUntil([&] { return network_->GetState() == SocketState::ConnectSucceed; }));
        ASSERT_TRUE(network_->ChangeState(SocketState::ConnectSucceed, SocketState::Connecting));
        ASSERT_TRUE(server.WaitFor("CONNECTED"));
    }

    // One write of an account request naming the user.
    void SendAuth(const std::string& account) {
        auto req = std::make_shared<msg::login::AuthReq>();
        req->set_user(account);
        network_->SendPB(101, req);
        ASSERT_TRUE(network_->Update());
    }

    // The messages received, until `count` have come.
    std::vector<Got> Receive(std::size_t count) {
        WaitUntil([&] {
            for (auto node = network_->GetRecievePD(); node.value; node = network_->GetRecievePD()) {
                got_.push_back({std::to_string(node.msgCode) + " " + node.value->ShortDebugString(), Clock::now()});
            }
            return got_.size() >= count;
        });
        std::vector<Got> out(got_.begin(), got_.begin() + static_cast<std::ptrdiff_t>(std::min(count, got_.size())));
        got_.erase(got_.begin(), got_.begin() + static_cast<std::ptrdiff_t>(out.size()));
        return out;
    }

    void TearDown() override {
        if (network_) network_->Dispose();
    }

    app::SocketWorker worker_;
    std::shared_ptr<Network> network_;
    std::vector<Got> got_;
};

// 300 ms away: a request reaches the rules 300 ms after it was written, its answer 300 ms later
// again, and a push 300 ms after it was made; a close comes after the writes made before it.
TEST_F(FakeServerDelay, HoldsEveryChunkTheDelayEachWay) {
    constexpr long long kDelay = 300;
    FakeGameServerProcess server({"--delay", std::to_string(kDelay)});
    ASSERT_TRUE(server.Started());
    server.Command("on 101 send 102 accountId: 7");
    ASSERT_TRUE(server.Sync());
    Connect(server);

    const auto asked = Clock::now();
    SendAuth("a");
    ASSERT_TRUE(server.WaitFor("RECV 101 "));
    EXPECT_GE(MsSince(asked), kDelay);
    const auto answer = Receive(1);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].text, "102 accountId: 7");
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(answer[0].at - asked).count(), 2 * kDelay);

    const auto pushed = Clock::now();
    server.Command("send 3001 code: 4");
    server.Command("close");
    const auto push = Receive(1);
    ASSERT_EQ(push.size(), 1u);
    EXPECT_EQ(push[0].text, "3001 code: 4");
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(push[0].at - pushed).count(), kDelay);
    EXPECT_TRUE(WaitUntil([&] { return network_->ReceiveEnded(); }));
    EXPECT_TRUE(server.WaitFor("CLOSED"));
    EXPECT_TRUE(server.Untaken("ERROR").empty());
}

// A delay drawn anew for each chunk, from 0 to 600 ms, keeps the stream's order both ways: the
// requests reach the rules in the order written, the answers and pushes come in the order made,
// and the client's hang-up comes after what it sent before it.
TEST_F(FakeServerDelay, AVaryingDelayKeepsTheOrderEachWay) {
    FakeGameServerProcess server({"--delay", "0-600", "--delay-seed", "7"});
    ASSERT_TRUE(server.Started());
    server.Command("on 101 send 102 accountId: {user}");
    ASSERT_TRUE(server.Sync());
    Connect(server);

    constexpr int kCount = 12;
    std::vector<std::string> answers, pushes;
    for (int i = 0; i < kCount; ++i) {
        SendAuth(std::to_string(i + 1));
        answers.push_back("102 accountId: " + std::to_string(i + 1));
        // Written apart, so that each is a chunk of its own with a delay of its own.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::vector<std::string> got;
    for (const auto& g : Receive(kCount)) got.push_back(g.text);
    EXPECT_EQ(got, answers);
    std::vector<std::string> recv;
    for (const auto& line : server.Lines()) {
        if (line.rfind("RECV 101 ", 0) == 0) recv.push_back(line.substr(line.find("user:")));
    }
    ASSERT_EQ(recv.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) EXPECT_EQ(recv[static_cast<std::size_t>(i)], "user: \"" + std::to_string(i + 1) + "\"");

    for (int i = 0; i < kCount; ++i) {
        server.Command("send 3001 code: " + std::to_string(i + 1));
        pushes.push_back("3001 code: " + std::to_string(i + 1));
    }
    got.clear();
    for (const auto& g : Receive(kCount)) got.push_back(g.text);
    EXPECT_EQ(got, pushes);

    SendAuth("99");
    network_->Disconnect();
    ASSERT_TRUE(server.WaitFor("CLOSED"));
    const auto lines = server.Lines();
    const auto last = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("user: \"99\"") != std::string::npos; });
    const auto closed = std::find(lines.begin(), lines.end(), "CLOSED");
    EXPECT_TRUE(last < closed) << "the hang-up overtook the request written before it";
    EXPECT_TRUE(server.Untaken("ERROR").empty());
}

// The held chunks wait on the event loop's timer: with a frame ten minutes away the server still
// runs its commands and answers its control channel at once.
TEST_F(FakeServerDelay, AHeldFrameHoldsNothingElseUp) {
    FakeGameServerProcess server({"--delay", "600000"});
    ASSERT_TRUE(server.Started());
    Connect(server);
    server.Command("send 3001 code: 4");
    ASSERT_TRUE(server.Sync());
    server.Command("on 101 send 102 accountId: 7");
    ASSERT_TRUE(server.Sync());
    EXPECT_TRUE(server.Untaken("ERROR").empty());
}

TEST(FakeServerDelayOption, ABadDelayOrSeedStopsTheStart) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--delay", "x"}, {"--delay", "-5"}, {"--delay", "5-3"}, {"--delay", "600001"}, {"--delay", "0-600001"},
             {"--delay", "1-2-3"}, {"--delay", "5-"}, {"--delay", "+5"}, {"--delay", " 5"}, {"--delay"},
             {"--delay-seed", "-1"}, {"--delay-seed", "x"}, {"--delay-seed", ""}}) {
        FakeGameServerProcess server(args);
        EXPECT_FALSE(server.Started()) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    }
    FakeGameServerProcess fixed({"--delay", "0"});
    EXPECT_TRUE(fixed.Started());
    FakeGameServerProcess range({"--delay", "0-600000", "--delay-seed", "18446744073709551615"});
    EXPECT_TRUE(range.Started());
}

}  // namespace
