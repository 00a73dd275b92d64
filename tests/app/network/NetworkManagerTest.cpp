/*
 * Drives the NetworkManager singleton over loopback connections to a fake game server and checks
 * what it reports, in which frame and in which order. The fixture turns published events and
 * received protobuf messages alike into Seen records, stamped with a frame counter that Step
 * raises just before it calls Update. Tests steer the server with text commands and confirm the
 * other end from its lines, such as CONNECTED, RECV and CLOSED. A test that needs exact frames
 * first waits without stepping until everything has arrived, then counts its Steps, so the result
 * depends on the manager's limits and not on network timing.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/network/Network.h"
#include "app/network/NetworkEventID.h"
#include "app/network/NetworkManager.h"
#include "core/EventManager.h"
#include "login.pb.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Misses.h"
#include "platform/engine/NetworkReachability.h"
#include "platform/engine/FrameBudget.h"
#include "platform/runtime/StateRegistry.h"
#include "player.pb.h"
#include "tests/app/network/NetworkTestSupport.h"
#include "tests/support/RefusingPort.h"
#include "tools/fake_game_server/control/FakeGameServerProcess.h"
#include "tests/support/StateWait.h"

namespace {

using app::NetworkManager;
using app::NetworkType;
using fakeserver::FakeGameServerProcess;
using MessagePtr = NetworkManager::MessagePtr;
using nettest::WaitUntil;

constexpr auto kGame = NetworkType::GameServer;

// One observed event or message. Both kinds share a list, with id holding either an event id such
// as 30001 or a message code such as 3001, so their order relative to each other is kept.
struct Seen {
    int frame;
    std::int32_t id;
    std::string text;  // the message's debug form; empty for events
};

class NetworkManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The singletons outlive a test, so state from an earlier one is dropped before the
        // manager is started again.
        platform::StateRegistry::ResetAll();
        // The dispatch's wall-time share reads this clock, which stands still unless a test moves it.
        engine::FrameBudget::SetClock([this] { return clock_; });
        manager().StartNetWorkThreading();
        // Relies on the event ids being consecutive from ConnectSucceed to ReachabilityChanged.
        // Each closure captures its own id, because an event handler is called without arguments.
        for (std::int32_t id = app::ConnectSucceed; id <= app::ReachabilityChanged; ++id) {
            core::EventManager::Instance().Subscribe(
                id, core::MyEventAction<>::FromClosure([this, id] { Record(id, {}); }, this));
        }
    }
    void TearDown() override {
        platform::StateRegistry::ResetAll();
        // The clock closure reads a member of this fixture, so it has to be taken out before the
        // fixture is destroyed.
        engine::FrameBudget::SetClock(nullptr);
    }

    static NetworkManager& manager() { return NetworkManager::Instance(); }

    void Record(std::int32_t id, std::string text) { seen_.push_back({frame_, id, std::move(text)}); }

    // Records each message of one code. The code is captured because the handler is given the
    // message alone, and it has to end up in Seen::id.
    void Listen(std::int32_t code) {
        manager().RegisterReceivePBCallBack(
            code, core::MyEventAction<MessagePtr>::FromClosure(
                      [this, code](MessagePtr m) { Record(code, m->ShortDebugString()); }, this));
    }

    // Plays one frame. The counter rises first, so whatever Update dispatches carries the new
    // number; a fresh fixture's first Step is frame 1.
    void Step() {
        ++frame_;
        manager().Update();
    }

    // Keeps stepping frames while it waits, and gives false if the wait runs out. How many frames
    // pass depends on timing, so exact frame numbers can only be checked relative to a frame_
    // value taken beforehand.
    bool StepUntil(const std::function<bool()>& done) { return WaitUntil(done, [this] { Step(); }); }

    int Count(std::int32_t id) const {
        return static_cast<int>(std::count_if(seen_.begin(), seen_.end(), [id](const Seen& s) { return s.id == id; }));
    }
    // The result points into seen_, so it holds only until the next Record or clear, either of
    // which may invalidate it. Null means the id was not seen.
    const Seen* First(std::int32_t id) const {
        for (const auto& s : seen_) {
            if (s.id == id) return &s;
        }
        return nullptr;
    }

    // Waits for both ends: first the manager's ConnectSucceed event, then the server's own
    // CONNECTED line. WaitFor takes the line it finds, so a later wait for CONNECTED in the same
    // test means another connection.
    bool Connect(FakeGameServerProcess& server) {
        manager().CreateConnect(kGame, "127.0.0.1", server.Port());
        return StepUntil([&] { return Count(app::ConnectSucceed) > 0; }) && server.WaitFor("CONNECTED");
    }

    std::vector<Seen> seen_;
    int frame_ = 0;
    // Seconds, as the frame budget reads them. A handler raises this to pretend that it took time,
    // without sleeping.
    double clock_ = 0.0;
};

// The params text comes back in the server's RECV line, which lets a test tell which of its
// requests arrived and in what order.
std::shared_ptr<msg::player::GmReq> Gm(const std::string& params) {
    auto gm = std::make_shared<msg::player::GmReq>();
    gm->set_params(params);
    return gm;
}

TEST_F(NetworkManagerTest, ReportsTheConnectAndDispatchesMessagesOnLaterFrames) {
    FakeGameServerProcess server({"--scenario", "login"});
    server.Command("wait_client");
    server.Command("send 3001 code: 5");  // as soon as the client is there
    // Both handlers are in place before the connection exists. The server sends 3001 as soon as it
    // has a client, and a message dispatched before its handler is registered would not be
    // recorded.
    Listen(3001);
    Listen(102);
    // A handler of 30001 may send at once.
    core::EventManager::Instance().Subscribe(app::ConnectSucceed, core::MyEventAction<>::FromClosure([] {
        // Runs inside the Update that publishes the event. SendPB refuses requests on a connection
        // that is not established, so the RECV 101 line expected below shows that the manager
        // marks it established before it publishes.
        auto auth = std::make_shared<msg::login::AuthReq>();
        auth->set_type("anonymous");
        NetworkManager::Instance().SendPB(101, auth, kGame);
    }, &server));

    ASSERT_TRUE(Connect(server));
    EXPECT_TRUE(manager().CheckNetworkState(kGame));
    ASSERT_TRUE(StepUntil([&] { return Count(3001) > 0 && Count(102) > 0; }));
    // Strictly later, not just after: 3001 may already be waiting when the event is published, and
    // even then it is left for a following Update.
    EXPECT_GT(First(3001)->frame, First(app::ConnectSucceed)->frame);
    EXPECT_EQ(First(3001)->text, "code: 5");
    EXPECT_TRUE(server.WaitFor("RECV 101 msg.login.AuthReq type: \"anonymous\""));
    EXPECT_EQ(Count(app::ConnectSucceed), 1);
    EXPECT_EQ(Count(app::ConnectFailed) + Count(app::DisConnect) + Count(app::ReachabilityChanged), 0);
}

TEST_F(NetworkManagerTest, DispatchesUpTo32MessagesPerFrameInOrder) {
    FakeGameServerProcess server;
    // Registered ahead of the failing handler on purpose of the count: handlers of one code run in
    // order of registration and a failure skips those behind it, so the other way round "code: 1"
    // would be missing from the record.
    Listen(3001);
    // A handler that fails does not stop the dispatch of the messages after it.
    manager().RegisterReceivePBCallBack(3001, core::MyEventAction<MessagePtr>::FromClosure([](MessagePtr m) {
        if (m->ShortDebugString() == "code: 1") throw std::runtime_error("handler failure");
    }, &server));
    ASSERT_TRUE(Connect(server));
    constexpr int kCount = 70;
    std::string frames;
    for (int i = 1; i <= kCount; ++i) {
        msg::player::TipsNtf tip;
        tip.set_code(i);
        frames += nettest::Frame(3001, tip);
    }
    server.Command("raw " + nettest::Hex(frames));
    // Waits without stepping until all 70 are queued. Dispatching while they still arrive would
    // spread them over frames by timing instead of by the limit.
    ASSERT_TRUE(WaitUntil([&] { return manager().PendingReceived(kGame) == kCount; }));

    const int before = frame_;
    // Three frames are enough for 70 messages; the other two show that nothing is dispatched
    // twice.
    for (int i = 0; i < 5; ++i) Step();
    std::vector<std::pair<int, std::string>> got;
    for (const auto& s : seen_) {
        if (s.id == 3001) got.emplace_back(s.frame - before, s.text);
    }
    std::vector<std::pair<int, std::string>> expected;
    // Integer division gives the frame: messages 1 to 32 have (i - 1) / 32 = 0 and fall in frame
    // 1, message 33 starts frame 2, and 65 to 70 are left for frame 3.
    for (int i = 1; i <= kCount; ++i) expected.emplace_back(1 + (i - 1) / 32, "code: " + std::to_string(i));
    EXPECT_EQ(got, expected) << "32, 32 and 6, in order";
}

// However long the handlers take, a frame gives them about its share of wall time: what is left
// waits for the next frame, in order, and a frame's first message always goes.
TEST_F(NetworkManagerTest, AFloodOfSlowNoticesTakesAFramesShareOfTimeAtATime) {
    const struct {
        const char* what;
        // The non-zero values are powers of two, so adding them to clock_ is exact and no rounding
        // can move a message across the limit.
        double handlerSeconds;
        // How many messages one Update should dispatch. At 1/1024 s each, a fifth still starts
        // after 4/1024 s (about 3.9 ms) but a sixth does not after 5/1024 s (about 4.9 ms). At
        // 1/64 s the first alone uses up the share. With no time spent, the count limit applies.
        int perFrame;
    } cases[] = {
        {"handlers that take no time", 0.0, NetworkManager::kDispatchPerFrame},
        {"handlers of about a millisecond", 1.0 / 1024, 5},
        {"handlers longer than the share", 1.0 / 64, 1},
    };
    for (const auto& c : cases) {
        FakeGameServerProcess server;
        manager().RegisterReceivePBCallBack(3001, core::MyEventAction<MessagePtr>::FromClosure([this, &c](MessagePtr m) {
            // The clock stands still otherwise, so this step is the handler's entire running time
            // as the dispatch sees it.
            clock_ += c.handlerSeconds;
            Record(3001, m->ShortDebugString());
        }, &server));
        ASSERT_TRUE(Connect(server)) << c.what;
        constexpr int kCount = 40;
        std::string frames;
        for (int i = 1; i <= kCount; ++i) {
            msg::player::TipsNtf tip;
            tip.set_code(i);
            frames += nettest::Frame(3001, tip);
        }
        server.Command("raw " + nettest::Hex(frames));
        ASSERT_TRUE(WaitUntil([&] { return manager().PendingReceived(kGame) == kCount; })) << c.what;
        seen_.clear();
        const int before = frame_;
        // As many Steps as messages, which is what the slowest case needs at one message a frame.
        // The faster cases finish early and dispatch nothing in the remaining frames.
        for (int i = 0; i < kCount; ++i) Step();
        std::vector<std::pair<int, std::string>> got;
        for (const auto& s : seen_) {
            if (s.id == 3001) got.emplace_back(s.frame - before, s.text);
        }
        std::vector<std::pair<int, std::string>> expected;
        // With 5 a frame, message 6 gives 1 + 5 / 5 = 2 and message 40 gives 1 + 39 / 5 = 8; with
        // 1 a frame, message i falls in frame i.
        for (int i = 1; i <= kCount; ++i) expected.emplace_back(1 + (i - 1) / c.perFrame, "code: " + std::to_string(i));
        EXPECT_EQ(got, expected) << c.what;
        // The next case registers its own handler for 3001. Left in place, this one would also
        // move the clock and record, spoiling that case's counts.
        manager().UnregisterReceivePBCallBack(3001);
        manager().CloseConnect(kGame);
    }
}

TEST_F(NetworkManagerTest, AHandlerThatConnectsAnewEndsTheFramesDispatchOfTheOldConnection) {
    FakeGameServerProcess server;
    Listen(3001);
    ASSERT_TRUE(Connect(server));
    // Comes after the recorder from Listen, so the message that triggers the new connection is
    // itself still counted. All five messages of the burst read "code: 2", so the first one
    // triggers it.
    manager().RegisterReceivePBCallBack(3001, core::MyEventAction<MessagePtr>::FromClosure([&server](MessagePtr m) {
        if (m->ShortDebugString() == "code: 2") NetworkManager::Instance().CreateConnect(kGame, "127.0.0.1", server.Port());
    }, &server));
    server.Command("burst 5 3001 code: 2");
    ASSERT_TRUE(WaitUntil([&] { return manager().PendingReceived(kGame) == 5; }));
    Step();
    // Five messages are well below the frame's limit, so without the reconnect all would be
    // dispatched in this Step. The handler replaces the connection in the middle of the dispatch,
    // and the four behind it must not be delivered any more.
    EXPECT_EQ(Count(3001), 1) << "the old connection's messages are gone with it";
    EXPECT_EQ(manager().PendingReceived(kGame), 0u);
    // Two, because the first connection's event is still in seen_; the second one belongs to the
    // connection made by the handler.
    ASSERT_TRUE(StepUntil([&] { return Count(app::ConnectSucceed) == 2; }));
    EXPECT_EQ(Count(3001), 1);
    EXPECT_EQ(Count(app::DisConnect), 0);
}

TEST_F(NetworkManagerTest, RequestsOutsideAnEstablishedConnectionAreNeverWritten) {
    FakeGameServerProcess server;
    manager().SendPB(3002, Gm("no connection"), kGame);
    manager().CreateConnect(kGame, "127.0.0.1", server.Port());
    // No Step has run since CreateConnect, so ConnectSucceed cannot have been published. The
    // request is refused even if the handshake itself is already over, and it is not kept for
    // later.
    manager().SendPB(3002, Gm("before 30001"), kGame);
    EXPECT_FALSE(manager().CheckNetworkState(kGame));
    ASSERT_TRUE(StepUntil([&] { return Count(app::ConnectSucceed) > 0; }));
    manager().SendPB(3002, Gm("established"), kGame);
    // The short prefix matches any request. Had one of the two earlier requests been written, it
    // would be the line returned here and the comparison would fail.
    auto line = server.WaitFor("RECV ");
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, "RECV 3002 msg.player.GmReq params: \"established\"");

    server.Command("close");
    ASSERT_TRUE(StepUntil([&] { return Count(app::DisConnect) > 0; }));
    EXPECT_FALSE(manager().CheckNetworkState(kGame));
    manager().SendPB(3002, Gm("after 30003"), kGame);
    for (int i = 0; i < 3; ++i) Step();
    // Syncs with the server before looking for lines that should not be there; otherwise an empty
    // list could merely mean that the server had not got round to reporting. The "established"
    // line is no longer listed, as WaitFor took it.
    ASSERT_TRUE(server.Sync());
    EXPECT_TRUE(server.Untaken("RECV").empty());
    EXPECT_EQ(Count(app::DisConnect), 1);
}

// The requests the server has received so far, as their params.
std::vector<std::string> Received(const FakeGameServerProcess& server) {
    std::vector<std::string> out;
    for (const auto& line : server.Untaken("RECV 3002 ")) {
        const auto at = line.find("params: \"");
        // The searched text is 9 characters long, and 10 also leaves out the closing quote: for a
        // line that ends in params: "17" the rest after at is 12 characters, so 2 are kept. A line
        // without params is returned whole, which makes it stand out in a comparison.
        out.push_back(at == std::string::npos ? line : line.substr(at + 9, line.size() - at - 10));
    }
    return out;
}

// The texts "0" to count - 1, which is what Received gives when no request was lost, repeated or
// reordered.
std::vector<std::string> Numbers(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(std::to_string(i));
    return out;
}

TEST_F(NetworkManagerTest, ABurstOfRequestsInOneFrameIsWrittenWholeToAServerThatReads) {
    FakeGameServerProcess server;
    ASSERT_TRUE(Connect(server));
    constexpr int kCount = 2080;
    // No Step in between: the whole burst has to fit in the queue or be written meanwhile, since
    // overrunning the queue breaks the connection.
    for (int i = 0; i < kCount; ++i) manager().SendPB(3002, Gm(std::to_string(i)), kGame);
    EXPECT_TRUE(manager().CheckNetworkState(kGame)) << "a healthy connection broken by its own queue";
    ASSERT_TRUE(StepUntil([&] { return server.Untaken("RECV 3002 ").size() >= kCount; }));
    EXPECT_EQ(Received(server), Numbers(kCount));
    EXPECT_EQ(manager().PendingSend(kGame), 0u);
    EXPECT_EQ(Count(app::DisConnect), 0);
}

TEST_F(NetworkManagerTest, TheSendPumpKeepsUpWithASteadyStreamOfRequests) {
    FakeGameServerProcess server;
    ASSERT_TRUE(Connect(server));
    // 100 requests a frame at 60 frames a second of wall time: 6,000 a second for a second.
    constexpr int kFrames = 60;
    constexpr int kPerFrame = 100;
    int sent = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        // sent runs on across frames, so the requests are numbered 0 to 5999 without a gap and the
        // server's list can be compared with Numbers(sent) as a whole.
        for (int i = 0; i < kPerFrame; ++i) manager().SendPB(3002, Gm(std::to_string(sent++)), kGame);
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    EXPECT_TRUE(manager().CheckNetworkState(kGame));
    ASSERT_TRUE(StepUntil([&] { return server.Untaken("RECV 3002 ").size() >= static_cast<std::size_t>(sent); }));
    EXPECT_EQ(Received(server), Numbers(sent));
    EXPECT_EQ(Count(app::DisConnect), 0);
}

// Events and messages as "frame:id", for comparing whole sequences.
std::vector<std::string> Sequence(const std::vector<Seen>& seen) {
    std::vector<std::string> out;
    for (const auto& s : seen) out.push_back(std::to_string(s.frame) + ":" + std::to_string(s.id));
    return out;
}

TEST_F(NetworkManagerTest, WhatWasReceivedWholeBeforeTheEndIsDispatchedBefore30003) {
    std::string tips;
    for (int i = 1; i <= 2500; ++i) {  // more than the ring holds: the rest waits in the buffer
        msg::player::TipsNtf tip;
        tip.set_code(i);
        tips += nettest::Frame(3001, tip);
    }
    const struct {
        const char* what;
        std::vector<std::string> commands;
        int tips;
    } cases[] = {
        {"a logout notice, then the server closes", {"burst 3 3001 code: 1", "send 109 code: 7", "close"}, 3},
        {"a broken length word follows", {"burst 3 3001 code: 1", "send 109 code: 7", "raw 0000000000000000"}, 3},
        {"more than the ring holds, then a close", {"raw " + nettest::Hex(tips), "send 109 code: 7", "close"}, 2500},
    };
    for (const auto& c : cases) {
        FakeGameServerProcess server;
        Listen(3001);
        Listen(109);
        ASSERT_TRUE(Connect(server)) << c.what;
        for (const auto& command : c.commands) server.Command(command);
        // Not stepped meanwhile: everything waits when the end is found, or, with the ring full,
        // the receive path waits for room before it can find the end.
        ASSERT_TRUE(WaitUntil([&] {
            // A full ring shows one message less than its size. In the 2500-message case this is
            // where the wait ends, because nothing is taken out until the first Step.
            return !manager().CheckNetworkState(kGame) ||
                   manager().PendingReceived(kGame) == app::Network::kReceiveQueueSize - 1;
        })) << c.what;
        seen_.clear();
        // The number that the next Step will have, from which the expected frames are counted.
        const int first = frame_ + 1;
        ASSERT_TRUE(StepUntil([&] { return Count(app::DisConnect) > 0; })) << c.what;

        std::vector<std::string> expected;
        const int per = 32;  // dispatched a frame
        // With 3 messages, all of them and 109 share the first frame and 30003 follows in the
        // next. With 2500, 78 full frames take 2496; the last 4 and then 109 come in frame first +
        // 78, and 30003 in first + 79. The end thus gets a frame of its own.
        for (int i = 0; i < c.tips; ++i) expected.push_back(std::to_string(first + i / per) + ":3001");
        expected.push_back(std::to_string(first + c.tips / per) + ":109");
        expected.push_back(std::to_string(first + c.tips / per + 1) + ":30003");
        EXPECT_EQ(Sequence(seen_), expected) << c.what << ": a frame's share at a time, in order, then the end";
        // The comparison above does not stop the test when it fails, so the message may be missing
        // here.
        if (const auto* logout = First(109)) {
            EXPECT_EQ(logout->text, "code: 7") << c.what;
        }
        for (int i = 0; i < 3; ++i) Step();
        EXPECT_EQ(Count(app::DisConnect), 1) << c.what;
        EXPECT_FALSE(manager().CheckNetworkState(kGame));
        EXPECT_EQ(manager().PendingReceived(kGame), 0u) << c.what << ": the connection is gone from the table";
        manager().UnregisterReceivePBCallBack(3001);
        manager().UnregisterReceivePBCallBack(109);
    }
}

TEST_F(NetworkManagerTest, AConnectionThatConnectedReports30001BeforeIts30003) {
    const struct {
        const char* what;
        std::vector<std::string> rules;
        std::vector<std::int32_t> ids;
    } cases[] = {
        {"closed at once", {"on connect close"}, {app::ConnectSucceed, app::DisConnect}},
        {"a notice, then closed at once",
         {"on connect send 109 code: 3", "on connect close"},
         {app::ConnectSucceed, 109, app::DisConnect}},
    };
    for (const auto& c : cases) {
        FakeGameServerProcess server;
        for (const auto& rule : c.rules) server.Command(rule);
        // The rules must be in force before the first connection is made, as they act at the
        // moment of connecting. They stay for all five rounds.
        ASSERT_TRUE(server.Sync());
        Listen(109);
        for (int round = 0; round < 5; ++round) {  // the close races the report differently each time
            seen_.clear();
            manager().CreateConnect(kGame, "127.0.0.1", server.Port());
            // Waits for the last event of the round alone. A missing or misplaced ConnectSucceed
            // then shows in the list of ids instead of as a timeout.
            ASSERT_TRUE(StepUntil([&] { return Count(app::DisConnect) > 0; })) << c.what;
            for (int i = 0; i < 3; ++i) Step();
            std::vector<std::int32_t> ids;
            std::vector<int> frames;
            for (const auto& s : seen_) {
                ids.push_back(s.id);
                frames.push_back(s.frame);
            }
            EXPECT_EQ(ids, c.ids) << c.what << ", round " << round;
            // Frame numbers never fall from one record to the next, so two records share a frame
            // only if they are neighbours.
            EXPECT_TRUE(std::adjacent_find(frames.begin(), frames.end()) == frames.end())
                << c.what << ": each in a frame of its own";
        }
        manager().UnregisterReceivePBCallBack(109);
    }
}

// Runs `work` on another thread and waits for it, a bound only a hang meets. A call that hangs is
// freed by stopping the server, whose end breaks the connection under it.
bool ReturnsWhileTheServerLives(const std::function<void()>& work, FakeGameServerProcess& server) {
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(testsupport::kStateWait) == std::future_status::ready) return true;
    server.Stop();
    done.wait();
    return false;
}

// Built once and shared by all sends, so queueing many of them does not copy the 1 MiB text in the
// test. The message must not be changed by a caller.
std::shared_ptr<msg::player::GmReq> Bulk() {
    static const auto bulk = Gm(std::string(1024 * 1024, 'x'));
    return bulk;
}

TEST_F(NetworkManagerTest, DestroyAndResetReturnWhileTheServerStopsReading) {
    const struct {
        const char* what;
        std::function<void()> stop;
    } cases[] = {
        {"Destroy", [] { NetworkManager::Instance().Destroy(); }},
        {"Reset", [] { platform::StateRegistry::ResetAll(); }},
    };
    for (const auto& c : cases) {
        // The second case follows Destroy, so the manager's threads have to be asked for again. In
        // the first case SetUp has already started them, and the call is a repeat.
        manager().StartNetWorkThreading();
        FakeGameServerProcess server;
        server.Command("stall");
        ASSERT_TRUE(Connect(server)) << c.what;
        // Far more than the socket buffers hold: the send pump waits in a write.
        constexpr std::size_t kBulk = 16;
        for (std::size_t i = 0; i < kBulk; ++i) manager().SendPB(3002, Bulk(), kGame);
        ASSERT_TRUE(WaitUntil([&] { return manager().PendingSend(kGame) < kBulk; })) << c.what;

        EXPECT_TRUE(ReturnsWhileTheServerLives(c.stop, server)) << c.what;
        EXPECT_TRUE(server.WaitFor("CLOSED")) << c.what;
        EXPECT_FALSE(manager().CheckNetworkState(kGame)) << c.what;
    }
}

TEST_F(NetworkManagerTest, ARequestLargerThanTheSendLimitIsRefusedAloneAndTheLinkStays) {
    FakeGameServerProcess server;
    ASSERT_TRUE(Connect(server));
    // Has to exist before the send, since the refusal is logged during the call.
    engine::LogCapture log;
    // A single 5 MiB request is dropped on its own and leaves the connection usable. This differs
    // from a queue that fills up because the server stops reading, which breaks the connection.
    manager().SendPB(3002, Gm(std::string(5 * 1024 * 1024, 'x')), kGame);
    EXPECT_TRUE(log.Contains("over the send limit"));
    EXPECT_TRUE(manager().CheckNetworkState(kGame));
    manager().SendPB(3002, Gm("after"), kGame);
    ASSERT_TRUE(StepUntil([&] { return !server.Untaken("RECV 3002 ").empty(); }));
    EXPECT_EQ(Count(app::DisConnect), 0);
    EXPECT_TRUE(manager().CheckNetworkState(kGame));
}

TEST_F(NetworkManagerTest, AServerThatStopsReadingBreaksTheConnectionOnceTheQueueIsFull) {
    FakeGameServerProcess server;
    server.Command("stall");
    ASSERT_TRUE(Connect(server));
    int sent = 0;
    // The bound of 1000 ends the loop even if the connection never breaks. No Step runs here, so
    // the state has to change without Update.
    while (manager().CheckNetworkState(kGame) && sent < 1000) {
        manager().SendPB(3002, Bulk(), kGame);
        ++sent;
    }
    EXPECT_FALSE(manager().CheckNetworkState(kGame)) << sent << " MiB queued and the connection still reads healthy";
    // The break is already visible in the state, but its event is published from Update, and just
    // once.
    ASSERT_TRUE(StepUntil([&] { return Count(app::DisConnect) > 0; }));
    EXPECT_EQ(Count(app::ConnectSucceed), 1);
    EXPECT_EQ(Count(app::DisConnect), 1);
    EXPECT_TRUE(server.WaitFor("CLOSED"));
}

TEST_F(NetworkManagerTest, AConnectThatFailsReportsOnce) {
    testsupport::RefusingPort refusing;

    // The two fail at different points: the refused port is answered over the network, while ::1
    // is turned down within Connect itself. Either way the event comes out of a later Update, a
    // single time.
    for (const auto& [address, port] : std::vector<std::pair<std::string, int>>{
             {"127.0.0.1", refusing.Port()}, {"::1", 80}}) {
        seen_.clear();
        manager().CreateConnect(kGame, address, port);
        ASSERT_TRUE(StepUntil([&] { return Count(app::ConnectFailed) > 0; })) << address;
        for (int i = 0; i < 3; ++i) Step();
        EXPECT_EQ(Count(app::ConnectFailed), 1) << address;
        EXPECT_EQ(Count(app::ConnectSucceed) + Count(app::DisConnect), 0) << address;
        EXPECT_FALSE(manager().CheckNetworkState(kGame));
    }
}

TEST_F(NetworkManagerTest, ReachabilityChangesAreReportedAndALostNetworkClosesSilently) {
    FakeGameServerProcess server;
    ASSERT_TRUE(Connect(server));
    engine::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    Step();
    EXPECT_EQ(Count(app::ReachabilityChanged), 1);
    EXPECT_TRUE(manager().CheckNetworkState(kGame));

    // Losing the network closes the connection in the very next Update. The reachability event is
    // then the only notice handlers get; no DisConnect follows.
    engine::SetInternetReachability(engine::NetworkReachability::NotReachable);
    Step();
    EXPECT_EQ(Count(app::ReachabilityChanged), 2);
    EXPECT_FALSE(manager().CheckNetworkState(kGame));
    EXPECT_TRUE(server.WaitFor("CLOSED"));
    // Reachability does not change during these frames, so its event must not be repeated either.
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(Count(app::DisConnect), 0);
    EXPECT_EQ(Count(app::ReachabilityChanged), 2);
}

TEST_F(NetworkManagerTest, ANewConnectReplacesTheOldOneWithoutAnEvent) {
    FakeGameServerProcess server;
    ASSERT_TRUE(Connect(server));
    // Without this the first connection's ConnectSucceed would satisfy the wait below before the
    // new connection has been reported.
    seen_.clear();
    manager().CreateConnect(kGame, "127.0.0.1", server.Port());
    // No Step has run since CreateConnect, so the old connection is closed without the help of
    // Update.
    EXPECT_TRUE(server.WaitFor("CLOSED"));
    ASSERT_TRUE(StepUntil([&] { return Count(app::ConnectSucceed) > 0; }));
    EXPECT_TRUE(server.WaitFor("CONNECTED"));
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(Count(app::DisConnect) + Count(app::ConnectFailed), 0);
    EXPECT_TRUE(manager().CheckNetworkState(kGame));
}

TEST_F(NetworkManagerTest, DestroyClosesEveryConnectionWithoutAnEvent) {
    FakeGameServerProcess server;
    ASSERT_TRUE(Connect(server));
    seen_.clear();
    manager().Destroy();
    EXPECT_TRUE(server.WaitFor("CLOSED"));
    // Update may still be called after Destroy; with no connection left it has nothing to report.
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_TRUE(seen_.empty());
    EXPECT_FALSE(manager().CheckNetworkState(kGame));
}

TEST_F(NetworkManagerTest, HandlersAreRegisteredOnceAndUnregisteredTogether) {
    FakeGameServerProcess server;
    int calls = 0;
    auto counting = core::MyEventAction<MessagePtr>::FromClosure([&calls](MessagePtr) { ++calls; }, &calls);
    manager().RegisterReceivePBCallBack(3001, counting);
    manager().RegisterReceivePBCallBack(3001, counting);  // the same handler: not added twice
    Listen(3001);                                         // another store's handler
    ASSERT_TRUE(Connect(server));
    server.Command("send 3001 code: 1");
    // The counting handler was registered before the recorder, so by the time the recorder has
    // counted the message, calls is final for it.
    ASSERT_TRUE(StepUntil([&] { return Count(3001) == 1; }));
    EXPECT_EQ(calls, 1);

    // Removes both handlers of the code, the counter and the recorder, not just one registration.
    manager().UnregisterReceivePBCallBack(3001);
    server.Command("send 3001 code: 2");
    server.Command("send 106");
    Listen(106);
    // 106 was sent after the second 3001 on the same connection and is dispatched after it. Once
    // it has been seen, the 3001 has had its turn, so the unchanged counts are conclusive without
    // a further delay.
    ASSERT_TRUE(StepUntil([&] { return Count(106) == 1; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Count(3001), 1);
}

// What a run that reports the traffic is told: a request only once the connection took it, each
// message dispatched with whether a handler was there, and each registration; nothing once it is gone.
TEST_F(NetworkManagerTest, TheObserverSeesRequestsTakenMessagesDispatchedAndRegistrations) {
    // Writes each call down as one line, so that order and content are compared together. The
    // manager is given a plain pointer to this local object, which has to be detached before the
    // test ends.
    struct Observer final : NetworkManager::Observer {
        std::vector<std::string> seen;
        void OnSent(std::int32_t code, const google::protobuf::Message&) override { seen.push_back("sent " + std::to_string(code)); }
        // A delivery that is neither Handled nor Failed adds no word; in this test that is a
        // message whose code has no handler.
        void OnDispatched(std::int32_t code, const google::protobuf::Message&, NetworkManager::Delivery delivery) override {
            seen.push_back("got " + std::to_string(code) +
                           (delivery == NetworkManager::Delivery::Handled  ? " handled"
                            : delivery == NetworkManager::Delivery::Failed ? " failed"
                                                                           : ""));
        }
        void OnRegistered(std::int32_t code) override { seen.push_back("registered " + std::to_string(code)); }
    } observer;
    FakeGameServerProcess server;
    manager().SetObserver(&observer);
    manager().SendPB(3002, Gm("no connection"), kGame);
    ASSERT_TRUE(Connect(server));
    Listen(3001);
    // A handler that unregisters itself still counts as the one that handled its message.
    manager().RegisterReceivePBCallBack(
        106, core::MyEventAction<MessagePtr>::FromClosure([](MessagePtr) { NetworkManager::Instance().UnregisterReceivePBCallBack(106); },
                                                           &observer));
    manager().SendPB(3002, Gm("established"), kGame);
    server.Command("send 3001 code: 1");
    server.Command("send 106");
    server.Command("send 106");
    server.Command("send 3003");  // no handler
    // Two registrations, one request and four messages make 7. The request sent without a
    // connection leaves no line, and the second 106 shows no handler because the first one's
    // handler removed itself.
    ASSERT_TRUE(StepUntil([&] { return observer.seen.size() >= 7; }));
    EXPECT_EQ(observer.seen, (std::vector<std::string>{"registered 3001", "registered 106", "sent 3002", "got 3001 handled",
                                                       "got 106 handled", "got 106", "got 3003"}));
    // A handler that fails: the message is not handled, the handler after it is not called, and the
    // failure is an exception miss.
    engine::Misses::Reset();
    int after = 0;
    manager().RegisterReceivePBCallBack(
        3003, core::MyEventAction<MessagePtr>::FromClosure([](MessagePtr) { throw std::runtime_error("bad notice"); }, &observer));
    manager().RegisterReceivePBCallBack(3003, core::MyEventAction<MessagePtr>::FromClosure([&after](MessagePtr) { ++after; }, &after));
    server.Command("send 3003");
    // 7 lines so far, two registrations of 3003 and one failed dispatch make 10.
    ASSERT_TRUE(StepUntil([&] { return observer.seen.size() >= 10; }));
    EXPECT_EQ(observer.seen.back(), "got 3003 failed");
    EXPECT_EQ(after, 0);
    EXPECT_EQ(engine::Misses::FirstNames(engine::MissKind::Exception), std::vector<std::string>{"event 3003: bad notice"});
    engine::Misses::Reset();
    manager().UnregisterReceivePBCallBack(3003);
    // A handler that succeeds while a publish it makes in turn meets a failing subscriber: that
    // failure is the other event's, and the message counts as handled.
    constexpr std::int32_t kNested = 31017;
    auto& bus = core::EventManager::Instance();
    bus.Subscribe(kNested, core::MyEventAction<>::FromClosure([] { throw std::runtime_error("nested"); }, &after));
    int handled = 0;
    manager().RegisterReceivePBCallBack(3003, core::MyEventAction<MessagePtr>::FromClosure(
                                                  [&handled](MessagePtr) {
                                                      // The subscriber's exception does not come back out
                                                      // of Publish, so the next line still runs and the
                                                      // handler ends normally. The miss is recorded under
                                                      // event 31017, not under 3003.
                                                      core::EventManager::Instance().Publish(kNested);
                                                      ++handled;
                                                  },
                                                  &handled));
    server.Command("send 3003");
    // One more registration and one more dispatch bring the 10 lines to 12.
    ASSERT_TRUE(StepUntil([&] { return observer.seen.size() >= 12; }));
    EXPECT_EQ(observer.seen.back(), "got 3003 handled");
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(engine::Misses::FirstNames(engine::MissKind::Exception), std::vector<std::string>{"event 31017: nested"});
    engine::Misses::Reset();
    bus.RemoveAllSubscribe(kNested);
    manager().UnregisterReceivePBCallBack(3003);
    manager().SetObserver(nullptr);
    manager().SendPB(3002, Gm("unobserved"), kGame);
    server.Command("send 3001 code: 2");
    // The recorder for 3001 is still registered, so its second message proves that traffic goes on
    // while the observer's list stays at 12.
    ASSERT_TRUE(StepUntil([&] { return Count(3001) == 2; }));
    EXPECT_EQ(observer.seen.size(), 12u);
}

TEST_F(NetworkManagerTest, ResolvesNamesAndLogsAFailure) {
    // The lookup comes back as a future, and get waits for it without any Step. The result may be
    // empty, so it is tested before it is read.
    auto local = manager().ResolveDomain("127.0.0.1").get();
    ASSERT_TRUE(local);
    EXPECT_EQ(*local, std::vector<std::string>{"127.0.0.1"});

    auto named = manager().ResolveDomain("localhost").get();
    ASSERT_TRUE(named);
    // Asks only that the IPv4 address be among the results, since a system may list others for
    // localhost, such as ::1.
    EXPECT_NE(std::find(named->begin(), named->end(), "127.0.0.1"), named->end());

    engine::LogCapture log;
    EXPECT_FALSE(manager().ResolveDomain("").get());
    EXPECT_TRUE(log.Contains("Failed to resolve domain: "));
}

}  // namespace
