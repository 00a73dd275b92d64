#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "nlohmann/json.hpp"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/core/CurlHttpClient.h"
#include "sdk/core/Http2.h"
#include "sdk/core/Names.h"
#include "sdk/core/SDKGateway.h"
#include "sdk/core/SdkSettings.h"
#include "sdk/core/SdkTimers.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/device/GlobalUtil.h"
#include "tests/sdk/support/FakeServiceSdk.h"
#include "tools/fake_account_service/control/FakeAccountServiceProcess.h"
#include "tests/support/StateWait.h"

namespace {

using sdk::Names;
using sdk::V3SDKManager;

struct Outcome {
    bool success = false;
    std::string message;
    std::optional<std::string> content;
};

// The request layer on libcurl against the fake account service over real TLS; the SDK trusts the
// service's own authority through its setting.
class TlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        sdk::SdkTimers::Instance().UseManualClock(true);
        ASSERT_TRUE(service.Started());
        UseAuthority(service.CaFile());
        capture = std::make_unique<engine::LogCapture>();
    }
    void TearDown() override {
        capture.reset();
        platform::StateRegistry::ResetAll();
    }

    void UseAuthority(const std::string& caFile, long requestTimeoutMs = 5000) {
        sdktest::FakeServiceSdk::UseAuthority(caFile, requestTimeoutMs);
    }

    sdk::RequestCallBack Record() {
        return [this](bool success, const std::string& message, const std::optional<std::string>& content) {
            outcomes.push_back(Outcome{success, message, content});
        };
    }

    // Steps frames (and the pump) until the condition holds (the limit only ends a wait that hangs).
    bool RunUntil(const std::function<bool()>& done) {
        return sdktest::FakeServiceSdk::RunUntil(done, testsupport::kStateWait);
    }

    // Keeps stepping for a while, so a second call would show.
    void Settle(std::chrono::milliseconds wait) {
        const auto until = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < until) {
            sdk::Http2::Poll(5);
            engine::FrameLoop::Instance().Step(1.0f / 60.0f);
        }
    }

    void Locate() {
        bool located = false;
        Names::SharedInstance().Init("1001", "1.2", Names::Env::gold,
                                     [&](bool ok, const std::string&) { located = ok; }, service.Url("/orn/name"));
        ASSERT_TRUE(RunUntil([&] { return located; }));
    }

    fakeaccount::FakeAccountServiceProcess service;
    std::unique_ptr<engine::LogCapture> capture;
    std::vector<Outcome> outcomes;
};

TEST_F(TlsTest, StartUpLocatesTheServicesAndFetchesTheEntrance) {
    auto info = std::make_shared<sdk::SDKAppInfo>();
    info->GameId = "1001";
    info->GameVersion = "1.2";
    info->ClientKey = "0000000000";
    info->NameAddress = service.Url("/orn/name");
    std::vector<Outcome> init;
    V3SDKManager::Instance().Init(info, [&](bool ok, const std::string& message, const std::optional<std::string>& data) {
        init.push_back(Outcome{ok, message, data});
    }, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !init.empty(); }));
    ASSERT_EQ(init.size(), 1u);
    EXPECT_TRUE(init[0].success) << init[0].message;
    EXPECT_EQ(init[0].message, "Request success");
    EXPECT_TRUE(V3SDKManager::Instance().isInit);
    EXPECT_EQ(Names::SharedInstance().GetServerUrl(Names::ServerName::GateWay), service.Url("/orn/gateway2"));

    V3SDKManager::Instance().GetEntrance(Record(), "");
    ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }));
    ASSERT_TRUE(outcomes[0].success) << outcomes[0].message;
    const auto entrance = nlohmann::json::parse(outcomes[0].content.value_or("{}"));
    EXPECT_EQ(entrance.value("gate_addr", ""), "127.0.0.1:7001");
    EXPECT_EQ(entrance.value("client_ip", ""), "127.0.0.1");
}

TEST_F(TlsTest, AServiceSignedByAnotherAuthorityIsRefused) {
    fakeaccount::FakeAccountServiceProcess other;
    ASSERT_TRUE(other.Started());
    UseAuthority(other.CaFile());
    sdk::Http2::Get(service.Url("/orn/gateway2/entrance?client_id=1"), Names::ServerName::GateWay, Record());
    ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }));
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].success);
    EXPECT_TRUE(outcomes[0].message.starts_with("Request Finished with Error! ")) << outcomes[0].message;
    EXPECT_EQ(service.Hits("/orn/gateway2/entrance"), 0);
}

TEST_F(TlsTest, AFailingServerHandsTheRequestToTheNextAndASuccessfulPostIsSentOnce) {
    Locate();
    ASSERT_TRUE(service.Fault("/orn/gateway2/entrance", "status:503"));
    sdk::SDKGateway::GetEntrance(Record(), "");
    ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }));
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].success) << outcomes[0].message;
    EXPECT_EQ(service.Hits("/orn/gateway2/entrance"), 1);
    EXPECT_EQ(service.Hits("/orn/gateway2-b/entrance"), 1);

    // A POST answered with success is never repeated on another server.
    outcomes.clear();
    sdk::Http2::Post(service.Url("/orn/auth2/authorize/anonymous?client_id=1001%3A1.2"), Names::ServerName::Auth,
                     sdk::SdkParams{{"client_id", std::string("1001:1.2")}, {"client_key", std::string("0000000000")},
                                    {"user", std::string("device-1")}, {"password", std::string("123456")}},
                     Record());
    ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }));
    EXPECT_TRUE(outcomes[0].success) << outcomes[0].message;
    EXPECT_EQ(service.Hits("/orn/auth2/authorize/anonymous"), 1);
    EXPECT_EQ(service.Hits("/orn/auth2-b/authorize/anonymous"), 0);
}

TEST_F(TlsTest, BrokenAnswersEndInOneFailureEach) {
    struct Case {
        std::string fault;
        std::string messagePrefix;
    };
    const Case cases[] = {
        {"status:404", "Request failed: Not Found"},
        {"close", "Request Finished with Error! "},
        {"stall:1500", "Processing the request Timed Out!"},
    };
    UseAuthority(service.CaFile(), 700);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        outcomes.clear();
        ASSERT_TRUE(service.Clear());
        ASSERT_TRUE(service.Fault("/orn/gateway2/entrance", c.fault));
        sdk::Http2::Get(service.Url("/orn/gateway2/entrance?client_id=1"), Names::ServerName::GateWay, Record());
        ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }));
        // A little longer: no second call may follow.
        Settle(std::chrono::milliseconds(300));
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_FALSE(outcomes[0].success);
        EXPECT_TRUE(outcomes[0].message.starts_with(c.messagePrefix)) << outcomes[0].message;
    }
}

TEST_F(TlsTest, HooksSeeTheTransferAndTheBodyStillArrives) {
    std::int64_t downloaded = 0;
    std::string streamed;
    sdk::Http2Hooks hooks;
    hooks.DownloadProgress = [&](std::int64_t now, std::int64_t) { downloaded = now; };
    hooks.DownloadStreaming = [&](const char* data, std::size_t n) {
        streamed.append(data, n);
        return true;
    };
    sdk::Http2::Get(service.Url("/orn/gateway2/entrance?client_id=1"), Names::ServerName::GateWay, Record(), {},
                    hooks);
    ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }));
    ASSERT_TRUE(outcomes[0].content.has_value());
    EXPECT_EQ(streamed, *outcomes[0].content);
    EXPECT_EQ(downloaded, static_cast<std::int64_t>(outcomes[0].content->size()));

    std::int64_t uploaded = 0;
    sdk::Http2Hooks upload;
    upload.UploadProgress = [&](std::int64_t now, std::int64_t) { uploaded = now; };
    const std::string body = R"([{"trace_id":"t"}])";
    sdk::Http2::PostBytes(service.Url("/orn/collector/sdklog/batchupload?client_id=1&sign=0123456789abcdef0123456789abcdef"),
                          Names::ServerName::Collector, body, Record(), {{"Content-Type", "application/json"}}, upload);
    ASSERT_TRUE(RunUntil([&] { return outcomes.size() == 2; }));
    EXPECT_TRUE(outcomes[1].success) << outcomes[1].message;
    EXPECT_EQ(uploaded, static_cast<std::int64_t>(body.size()));
}

TEST_F(TlsTest, AMalformedLocateFailsAndIsRetriedThirtySecondsLater) {
    V3SDKManager::RegisterUpdate();
    ASSERT_TRUE(service.Fault("/orn/name/batchlocate", "malformed:1"));
    std::vector<bool> reports;
    Names::SharedInstance().Init("1001", "1.2", Names::Env::gold, [&](bool ok, const std::string&) { reports.push_back(ok); },
                                 service.Url("/orn/name"));
    ASSERT_TRUE(RunUntil([&] { return reports.size() == 1; }));
    EXPECT_FALSE(reports[0]);
    sdk::SdkTimers::Instance().Advance(30000);
    ASSERT_TRUE(RunUntil([&] { return reports.size() == 2; }));
    EXPECT_TRUE(reports[1]);
}

TEST_F(TlsTest, TheCharacterRoadAuthorisesListsAndBeatsWithItsTokens) {
    Locate();
    auto info = std::make_shared<sdk::SDKAppInfo>();
    info->GameId = "1001";
    info->GameVersion = "1.2";
    V3SDKManager::Instance().appInfo = info;
    sdk::Http2::Post(service.Url("/orn/auth2/authorize/anonymous?client_id=1001%3A1.2"), Names::ServerName::Auth,
                     sdk::SdkParams{{"client_id", std::string("1001:1.2")}, {"client_key", std::string("0000000000")},
                                    {"user", std::string("device-2")}, {"password", std::string("654321")}},
                     Record());
    ASSERT_TRUE(RunUntil([&] { return outcomes.size() == 1; }));
    const auto signIn = nlohmann::json::parse(outcomes[0].content.value_or("{}"));
    auto auth = std::make_shared<sdk::SDKAuthResultInfo>();
    auth->jwt = signIn.value("jwt", "");
    auth->account_id_str = signIn.value("account_id_str", "");
    ASSERT_FALSE(auth->jwt.empty());
    V3SDKManager::Instance().SetAuthResultInfo(auth);

    sdk::SDKGateway::CharacterAuthorize("0", "auth,pay,message", Record(), false, std::nullopt);
    ASSERT_TRUE(RunUntil([&] { return outcomes.size() == 2; }));
    ASSERT_TRUE(outcomes[1].success) << outcomes[1].message;
    V3SDKManager::Instance().GateWayResultInfo().SetGateway2Info(*outcomes[1].content);
    EXPECT_FALSE(sdk::GlobalUtil::sCharacterJwtToken().empty());
    EXPECT_EQ(V3SDKManager::Instance().GateWayResultInfo().device_token_duration, 1440);

    sdk::SDKGateway::CharacterList(auth->account_id_str, Record(), "");
    ASSERT_TRUE(RunUntil([&] { return outcomes.size() == 3; }));
    EXPECT_EQ(nlohmann::json::parse(*outcomes[2].content).at("characters").size(), 1u);

    sdk::SDKGateway::SendHeartBeatLog();
    ASSERT_TRUE(RunUntil([&] { return service.Hits("/orn/gateway2/character/heartbeat") == 1; }));
    // The tokens never reached the log.
    for (const auto& e : capture->Entries()) {
        EXPECT_EQ(e.message.find(auth->jwt), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find(sdk::GlobalUtil::sCharacterJwtToken()), std::string::npos) << e.message;
    }
}

TEST_F(TlsTest, AReplyBodyPastTheCapFailsItsRequestOnce) {
    sdk::SdkSettings::Instance().maxReplyBytes = 256 * 1024;
    UseAuthority(service.CaFile());
    struct Case {
        const char* rule;
        bool success;
    };
    const Case cases[] = {
        {"large:4194304", false},  // a promised length past the cap: refused before the body
        {"endless", false},        // no length: stopped once the cap is passed
        {"large:200000", true},    // under the cap
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        outcomes.clear();
        ASSERT_TRUE(service.Fault("/orn/gateway2/entrance", c.rule));
        sdk::Http2::Get(service.Url("/orn/gateway2/entrance?client_id=1"), Names::ServerName::GateWay, Record());
        ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }));
        Settle(std::chrono::milliseconds(200));
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].success, c.success) << outcomes[0].message;
        if (!c.success) {
            EXPECT_EQ(outcomes[0].message, "Request Finished with Error! the reply body is larger than 262144 bytes");
        } else {
            EXPECT_EQ(outcomes[0].content.value_or("").size(), 200000u);
        }
        ASSERT_TRUE(service.Clear());
    }
}

TEST_F(TlsTest, TransfersRunOffTheFrameAndCallBackOnTheMainThread) {
    auto client = std::make_shared<sdk::CurlHttpClient>();
    sdk::Http2::SetClient(client);
    const auto main = std::this_thread::get_id();
    std::vector<std::thread::id> threads;
    auto get = [&] {
        sdk::Http2::Get(service.Url("/orn/gateway2/entrance?client_id=1"), Names::ServerName::GateWay,
                        [&](bool ok, const std::string& message, const std::optional<std::string>& content) {
                            threads.push_back(std::this_thread::get_id());
                            outcomes.push_back(Outcome{ok, message, content});
                        });
    };
    get();
    // No frame and no poll: the worker connects, shakes hands and reads the answer by itself.
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kStateWait;
    while ((service.Hits("/orn/gateway2/entrance") < 1 || client->Ready() < 1) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(service.Hits("/orn/gateway2/entrance"), 1);
    ASSERT_EQ(client->Ready(), 1u);
    EXPECT_TRUE(outcomes.empty());
    engine::FrameLoop::Instance().Step(1.0f / 60.0f);  // the request layer's frame hook polls
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].success) << outcomes[0].message;
    get();
    ASSERT_TRUE(RunUntil([&] { return outcomes.size() == 2; }));
    EXPECT_TRUE(outcomes[1].success) << outcomes[1].message;
    EXPECT_EQ(threads, (std::vector<std::thread::id>{main, main}));
    // The trust store was read once, when the client started, not per request.
    EXPECT_EQ(client->TrustStoreLoads(), 1);
    EXPECT_EQ(client->Pending(), 0u);
}

}  // namespace

// Each answer's callback sends the next request at once, which wakes the worker from its poll; a
// second request joins one already in flight; and the client goes at once after the last answer,
// its worker woken from its sleep to stop.
TEST_F(TlsTest, RequestsSentFromAnswersAreEachAnsweredOnce) {
    auto client = std::make_shared<sdk::CurlHttpClient>();
    sdk::Http2::SetClient(client);
    const std::string url = service.Url("/orn/gateway2/entrance?client_id=1");
    constexpr int kChain = 40;
    int answered = 0;
    int failed = 0;
    std::function<void()> send = [&] {
        sdk::Http2::Get(url, Names::ServerName::GateWay, [&](bool ok, const std::string&, const std::optional<std::string>&) {
            failed += ok ? 0 : 1;
            if (++answered < kChain) send();
        });
    };
    send();
    send();  // joins the first while it is in flight
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kStateWait;
    while (answered < kChain + 1 && std::chrono::steady_clock::now() < deadline) sdk::Http2::Poll(50);
    // At once, with the worker asleep after the last answer: unwoken, it would sleep with no end.
    // The bound is far above any load (the speed of a close is the benchmark's).
    const std::size_t pending = client->Pending();
    const auto before = std::chrono::steady_clock::now();
    sdk::Http2::SetClient(nullptr);
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(15));
    EXPECT_EQ(answered, kChain + 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(service.Hits("/orn/gateway2/entrance"), kChain + 1);
    EXPECT_EQ(pending, 0u);
}

// A waiting Poll drives the transfers itself: it takes requests that another thread sends while it
// waits, and what still runs when its wait ends goes on on the worker with no further poll.
TEST_F(TlsTest, AWaitingPollTakesOtherThreadsRequestsAndHandsWhatStillRunsBack) {
    auto client = std::make_shared<sdk::CurlHttpClient>();
    const std::string url = service.Url("/orn/gateway2/entrance?client_id=1");
    const auto main = std::this_thread::get_id();
    constexpr int kSent = 20;
    int answered = 0;
    int failed = 0;
    bool offMain = false;
    std::atomic<int> seen{0};  // answers, for the other thread
    auto done = [&](sdk::HttpResponse response) {
        ++answered;
        failed += response.status == 200 ? 0 : 1;
        offMain = offMain || std::this_thread::get_id() != main;
        ++seen;
    };
    // One request at a time, each sent while the main thread waits in Poll: the kept-alive
    // connection serves them all.
    std::thread sender([&] {
        const auto until = std::chrono::steady_clock::now() + testsupport::kStateWait;
        for (int i = 0; i < kSent && std::chrono::steady_clock::now() < until; ++i) {
            sdk::HttpRequest request;
            request.url = url;
            client->Send(std::move(request), done);
            while (seen.load() <= i && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    });
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kStateWait;
    while (answered < kSent && std::chrono::steady_clock::now() < deadline) client->Poll(20);
    sender.join();
    EXPECT_EQ(answered, kSent);
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(offMain);

    ASSERT_TRUE(service.Fault("/orn/gateway2/entrance", "stall:400:1"));
    sdk::HttpRequest stalled;
    stalled.url = url;
    client->Send(std::move(stalled), done);
    client->Poll(20);  // drives the request until its wait ends, with the answer still to come
    EXPECT_EQ(answered, kSent);
    const auto until = std::chrono::steady_clock::now() + testsupport::kStateWait;
    while (client->Ready() < 1 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(client->Ready(), 1u);
    client->Poll();
    EXPECT_EQ(answered, kSent + 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(client->Pending(), 0u);
}

// An answer that drops the last hold on the client, from inside a waiting Poll, while another
// request is still in flight: the client goes at once and the other request is never answered.
TEST_F(TlsTest, AnAnswerThatDropsTheClientDuringAWaitingPollEndsItAtOnce) {
    auto client = std::make_shared<sdk::CurlHttpClient>();
    std::weak_ptr<sdk::CurlHttpClient> weak = client;
    sdk::Http2::SetClient(client);
    client.reset();
    // Stalled far longer than any load delays the rest: a client that waited for it would show.
    ASSERT_TRUE(service.Fault("/orn/gateway2/entrance", "stall:60000:1"));
    std::vector<Outcome> stalled;
    sdk::Http2::Get(service.Url("/orn/gateway2/entrance?client_id=1"), Names::ServerName::GateWay,
                    [&](bool ok, const std::string& message, const std::optional<std::string>& content) {
                        stalled.push_back(Outcome{ok, message, content});
                    });
    std::chrono::steady_clock::time_point dropped;
    sdk::Http2::Get(service.Url("/orn/gateway2-b/entrance?client_id=1"), Names::ServerName::GateWay,
                    [&](bool ok, const std::string& message, const std::optional<std::string>& content) {
                        outcomes.push_back(Outcome{ok, message, content});
                        sdk::Http2::SetClient(nullptr);
                        dropped = std::chrono::steady_clock::now();
                    });
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kStateWait;
    while (outcomes.empty() && std::chrono::steady_clock::now() < deadline) sdk::Http2::Poll(50);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].success) << outcomes[0].message;
    EXPECT_TRUE(weak.expired());
    EXPECT_LT(std::chrono::steady_clock::now() - dropped, std::chrono::seconds(15));
    Settle(std::chrono::milliseconds(100));
    EXPECT_TRUE(stalled.empty());
}

// The polling thread's requests start at its next Poll: a waiting Poll drives them with no wake-up
// of the worker, a frame's requests cost one wake-up together and run on the worker with no poll,
// the app going to the background starts what was sent, and another thread's request starts at
// once. A worker still awake from its last transfers may take a request before anyone wakes it,
// and a frame's poll may already run answers that came in while it looked: the wake-ups counted
// are upper bounds, and an answer counts once it is ready or run.
TEST_F(TlsTest, ThePollingThreadsRequestsStartAtItsNextPoll) {
    auto client = std::make_shared<sdk::CurlHttpClient>();
    sdk::Http2::SetClient(client);
    const std::string url = service.Url("/orn/gateway2/entrance?client_id=1");
    int answered = 0;
    auto get = [&] {
        sdk::Http2::Get(url, Names::ServerName::GateWay,
                        [&](bool ok, const std::string&, const std::optional<std::string>&) { answered += ok ? 1 : 0; });
    };
    // Waits, polling nothing, until this many answers are ready or were run.
    auto answeredWithoutPoll = [&](std::size_t count) {
        auto done = [&] { return static_cast<std::size_t>(answered) + client->Ready(); };
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kStateWait;
        while (done() < count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done() == count;
    };
    get();  // before any poll: started at once, and the connection is made
    ASSERT_TRUE(answeredWithoutPoll(1));
    EXPECT_LE(client->RequestWakeUps(), 1);
    sdk::Http2::Poll();
    ASSERT_EQ(answered, 1);

    const int beforeWaits = client->RequestWakeUps();
    for (int i = 0; i < 10; ++i) {
        get();
        sdk::Http2::Poll(5000);
    }
    EXPECT_EQ(answered, 11);
    EXPECT_EQ(client->RequestWakeUps(), beforeWaits);

    const int beforeFrame = client->RequestWakeUps();
    for (int i = 0; i < 3; ++i) get();
    EXPECT_EQ(client->RequestWakeUps(), beforeFrame);
    engine::FrameLoop::Instance().Step(1.0f / 60.0f);  // the frame's poll
    EXPECT_LE(client->RequestWakeUps(), beforeFrame + 1);
    ASSERT_TRUE(answeredWithoutPoll(14));
    engine::FrameLoop::Instance().Step(1.0f / 60.0f);
    EXPECT_EQ(answered, 14);

    const int beforePause = client->RequestWakeUps();
    get();
    engine::Application::SetPaused(true);
    ASSERT_TRUE(answeredWithoutPoll(15));
    engine::Application::SetPaused(false);
    EXPECT_LE(client->RequestWakeUps(), beforePause + 1);

    const int beforeOther = client->RequestWakeUps();
    std::thread other([&] {
        sdk::HttpRequest request;
        request.url = url;
        client->Send(std::move(request), [&](sdk::HttpResponse response) {
            answered += response.state == sdk::HttpState::Finished ? 1 : 0;
        });
    });
    other.join();
    ASSERT_TRUE(answeredWithoutPoll(16));
    EXPECT_LE(client->RequestWakeUps(), beforeOther + 1);
    sdk::Http2::Poll();
    EXPECT_EQ(answered, 16);
    EXPECT_EQ(service.Hits("/orn/gateway2/entrance"), 16);
}

// One client sends its requests one after another, so each reuses the handle of the one before:
// nothing of a request (its method, form, hooks or reply cap) reaches the next.
TEST_F(TlsTest, AReusedHandleCarriesNothingFromTheRequestBefore) {
    auto client = std::make_shared<sdk::CurlHttpClient>();
    sdk::Http2::SetClient(client);
    const std::string entrance = service.Url("/orn/gateway2/entrance?client_id=1");
    int progress = 0;
    auto send = [&](sdk::HttpRequest request) {
        std::optional<sdk::HttpResponse> answer;
        client->Send(std::move(request), [&](sdk::HttpResponse response) { answer = std::move(response); });
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kStateWait;
        while (!answer && std::chrono::steady_clock::now() < deadline) client->Poll(50);
        return answer.value_or(sdk::HttpResponse{});
    };
    auto get = [&] {
        sdk::HttpRequest request;
        request.url = entrance;
        return request;
    };

    sdk::HttpRequest form;
    form.url = service.Url("/orn/auth2/authorize/anonymous?client_id=1001%3A1.2");
    form.method = sdk::HttpMethod::Post;
    form.fields = {{"client_id", "1001:1.2"}, {"client_key", "0000000000"}, {"user", "device-3"}, {"password", "111111"}};
    auto signedIn = send(form);
    EXPECT_EQ(signedIn.status, 200) << signedIn.body;
    EXPECT_NE(signedIn.body.find("jwt"), std::string::npos);

    // A GET after the form: a POST left over would not reach the entrance.
    auto plain = send(get());
    EXPECT_EQ(plain.status, 200) << plain.body;
    EXPECT_NE(plain.body.find("gate_addr"), std::string::npos);

    auto hooked = get();
    hooked.downloadProgress = [&](std::int64_t, std::int64_t) { ++progress; };
    hooked.maxBodyBytes = 8;
    auto capped = send(std::move(hooked));
    EXPECT_EQ(capped.state, sdk::HttpState::Error);
    EXPECT_GT(progress, 0);

    // Neither the last request's hook nor its cap.
    const int seen = progress;
    auto after = send(get());
    EXPECT_EQ(after.state, sdk::HttpState::Finished);
    EXPECT_EQ(after.status, 200) << after.body;
    EXPECT_EQ(after.body, plain.body);
    EXPECT_EQ(progress, seen);

    sdk::HttpRequest raw;
    raw.url = service.Url("/orn/collector/sdklog/batchupload?client_id=1&sign=0123456789abcdef0123456789abcdef");
    raw.method = sdk::HttpMethod::Post;
    raw.headers = {{"Content-Type", "application/json"}};
    raw.body = R"([{"trace_id":"t"}])";
    EXPECT_EQ(send(std::move(raw)).status, 200);
    EXPECT_EQ(send(get()).status, 200);
    EXPECT_EQ(service.Hits("/orn/gateway2/entrance"), 4);
    EXPECT_EQ(service.Hits("/orn/auth2/authorize/anonymous"), 1);
    EXPECT_EQ(service.Hits("/orn/collector/sdklog/batchupload"), 1);
}
