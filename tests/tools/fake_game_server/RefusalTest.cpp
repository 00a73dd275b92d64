#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "app/network/Network.h"
#include "app/network/SocketWorker.h"
#include "protocol/MsgFactory.h"
#include "tools/fake_game_server/control/FakeGameServerProcess.h"
#include "tests/support/StateWait.h"

namespace {

using app::Network;
using app::SocketState;
using fakeserver::FakeGameServerProcess;

// A ping as the login screen's: a connect that is closed once it has opened.
bool Ping(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool opened = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (fd >= 0) ::close(fd);
    return opened;
}

class FakeServerRefusal : public ::testing::Test {
protected:
    // One connect of the client's socket layer, to its outcome: ConnectSucceed or ConnectFailed.
    SocketState Attempt(int port) {
        auto network = Network::Create(worker_.Context(), msg::MsgFactory::Instance());
        network->Connect("127.0.0.1", port);
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kStateWait;
        SocketState state = network->GetState();
        while (state == SocketState::Idle && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            state = network->GetState();
        }
        network->Dispose();
        return state;
    }

    app::SocketWorker worker_;
};

// The count decides, not the clock: the pings let through open, then each refused attempt fails
// as a connect (the login screen's "connection failed" road), and the next one opens.
TEST_F(FakeServerRefusal, RefusesTheCountedAttemptsAfterThePingsAndThenAnswers) {
    struct Case {
        const char* command;
        int pings;
        int refusals;
    };
    for (const Case c : {Case{"refuse 1", 0, 1}, Case{"refuse 2 after 1", 1, 2}, Case{"refuse 1 after 2", 2, 1}}) {
        SCOPED_TRACE(c.command);
        FakeGameServerProcess server;
        ASSERT_TRUE(server.Started());
        server.Command(c.command);
        ASSERT_TRUE(server.Sync());
        for (int i = 0; i < c.pings; ++i) EXPECT_TRUE(Ping(server.Port()));
        for (int i = 1; i <= c.refusals; ++i) {
            EXPECT_EQ(Attempt(server.Port()), SocketState::ConnectFailed) << "attempt " << i;
            // The server says so once it is ready for the next attempt.
            EXPECT_TRUE(server.WaitFor("REFUSED " + std::to_string(i)));
        }
        EXPECT_EQ(Attempt(server.Port()), SocketState::ConnectSucceed);
        EXPECT_TRUE(server.WaitFor("CONNECTED"));
        // The pings were never answered, nor was anything refused past the count.
        EXPECT_TRUE(server.Sync());
        EXPECT_TRUE(server.Untaken("CONNECTED").empty());
        EXPECT_TRUE(server.Untaken("REFUSED").empty());
        EXPECT_TRUE(server.Untaken("ERROR").empty());
    }
}

TEST_F(FakeServerRefusal, ABadCountOrASecondRefusalIsAnErrorAndTheServerAnswers) {
    FakeGameServerProcess server;
    ASSERT_TRUE(server.Started());
    for (const char* line : {"refuse", "refuse 0", "refuse x", "refuse 1 after", "refuse 1 after -1", "refuse 1 before 1",
                             "refuse 1 after 1 more", "refuse 101"}) {
        server.Command(line);
        EXPECT_TRUE(server.WaitFor("ERROR usage: refuse <n> [after <k>]")) << line;
    }
    EXPECT_EQ(Attempt(server.Port()), SocketState::ConnectSucceed);
    EXPECT_TRUE(server.WaitFor("CONNECTED"));

    server.Command("refuse 1");
    server.Command("refuse 1");
    EXPECT_TRUE(server.WaitFor("ERROR refusals are under way already"));
    EXPECT_EQ(Attempt(server.Port()), SocketState::ConnectFailed);
    EXPECT_TRUE(server.WaitFor("REFUSED 1"));
    EXPECT_EQ(Attempt(server.Port()), SocketState::ConnectSucceed);
}

}  // namespace
