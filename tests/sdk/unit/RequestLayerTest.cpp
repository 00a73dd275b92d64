/*
 * Drives Http2 and SDKCore against a scripted in-memory client and checks both what is sent and
 * what the caller's callback receives. A case scripts its answers with http->On, issues a request
 * with Record() as callback, then runs frames so that the client's Poll delivers the replies.
 * Rules have to be in place before the request, because the scripted client picks its rule inside
 * Send. Requests show up in http->sent and results in outcomes, and the checks compare the two.
 * The server list and current server live in the Names singleton, so table-driven cases call
 * Fresh() before each row.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "sdk/core/Http2.h"
#include "sdk/core/Names.h"
#include "sdk/core/SDKCore.h"
#include "sdk/core/SDKGateWayResultInfo.h"
#include "sdk/core/SdkSettings.h"
#include "sdk/device/GlobalUtil.h"
#include "tests/sdk/unit/SdkFixture.h"

namespace {

using sdk::Http2;
using sdk::Names;
using sdk::SDKCore;
using sdktest::LocateReply;
using sdktest::ServiceEntry;

class RequestLayerTest : public sdktest::SdkTest {
protected:
    // The gateway on two usable servers, a.test and b.test.
    void TwoGatewayServers() {
        ASSERT_TRUE(Names::SharedInstance().ParseReply(
            LocateReply(ServiceEntry("gateway2", "https", "a.test", "8443", "/gw", "https", "b.test"))));
    }
};

TEST_F(RequestLayerTest, AFailedRequestMovesToTheNextServerAndCallsBackOnceWithItsOutcome) {
    TwoGatewayServers();
    http->On("https://a.test:8443/gw/", 503);
    http->On("https://b.test/gw/", 200, "from b");
    Http2::Post("https://a.test:8443/gw/characters?client_id=1", Names::ServerName::GateWay,
                sdk::SdkParams{{"account_id", std::string("7")}}, Record());
    // Each server costs at least one frame: Poll takes the due replies off its queue before it
    // runs their completions, so a resend made after the 503 from a.test is answered by a later
    // Poll.
    Frames(3);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].success);
    EXPECT_EQ(outcomes[0].content, "from b");
    ASSERT_EQ(http->Urls(), (std::vector<std::string>{"https://a.test:8443/gw/characters?client_id=1",
                                                      "https://b.test/gw/characters?client_id=1"}));
    EXPECT_EQ(http->sent[1].EncodedForm(), "account_id=7");
    // Failover also moves the current server in Names, so a URL built after this starts at b.test
    // rather than at the server that failed.
    EXPECT_EQ(Names::SharedInstance().GetServerUrl(Names::ServerName::GateWay), "https://b.test/gw");
}

TEST_F(RequestLayerTest, ABodyAndAFormReachEveryServerTheRequestIsSentTo) {
    TwoGatewayServers();
    http->On("https://a.test:8443/gw/", 503);
    http->On("https://b.test/gw/", 200);
    // A string in third place is sent as the raw body, where SdkParams would be sent as form
    // fields. Body and headers must both survive the move to the second server.
    Http2::Post("https://a.test:8443/gw/upload", Names::ServerName::GateWay, std::string(4096, 'b'), Record(),
                sdk::SdkHeaders{{"Content-Type", "application/json"}});
    Frames(3);
    ASSERT_EQ(http->sent.size(), 2u);
    for (const auto& sent : http->sent) {
        EXPECT_EQ(sent.body, std::string(4096, 'b'));
        EXPECT_EQ(sent.Header("Content-Type"), "application/json");
    }
    EXPECT_EQ(http->sent[0].EncodedForm(), "");
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].success);
}

TEST_F(RequestLayerTest, SuccessStatusesAreReportedWithoutFailoverAndTheLastServerReportsItsFailure) {
    struct Case {
        int status;
        bool success;
        std::string message;
        // Expected number of sends: 1 means the first answer was final, 2 means the request went
        // on to b.test.
        std::size_t requests;
    };
    const Case cases[] = {
        {200, true, "Request success", 1},
        {204, true, "Request success", 1},  // a successful POST is never sent twice
        {304, true, "Request success", 1},
        {404, false, "Request failed: Status 404", 2},  // both servers tried
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        Fresh();
        TwoGatewayServers();
        http->On("https://", c.status, "body");
        Http2::Post("https://a.test:8443/gw/x", Names::ServerName::GateWay, sdk::SdkParams{}, Record());
        Frames(3);
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].success, c.success);
        EXPECT_EQ(outcomes[0].message, c.message);
        // The body is passed on for a failing status as well: the 404 row fails but still delivers
        // "body".
        EXPECT_EQ(outcomes[0].content, "body");
        EXPECT_EQ(http->sent.size(), c.requests);
        outcomes.clear();
    }
}

TEST_F(RequestLayerTest, TransportFailuresReachTheCallbackOnceAfterTheLastServer) {
    struct Case {
        sdk::HttpState state;
        std::string message;
    };
    const Case cases[] = {
        {sdk::HttpState::ConnectionTimedOut, "Connection Timed Out!"},
        {sdk::HttpState::TimedOut, "Processing the request Timed Out!"},
        {sdk::HttpState::Aborted, "Request Aborted!"},
        {sdk::HttpState::Error, "Request Finished with Error! scripted failure"},
        {sdk::HttpState::Unknown, "http2 unknown error!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Fresh();
        TwoGatewayServers();
        // On returns a reference into the client's rule vector, so set the extra fields straight
        // away; a further On may reallocate the vector and leave the reference dangling.
        http->On("https://", 0).state = c.state;
        Http2::Get("https://a.test:8443/gw/entrance", Names::ServerName::GateWay, Record());
        Frames(3);
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_FALSE(outcomes[0].success);
        EXPECT_EQ(outcomes[0].message, c.message);
        // No HTTP reply arrived, so the content is absent, unlike the 404 case, where the server's
        // body comes along.
        EXPECT_FALSE(outcomes[0].content.has_value());
        EXPECT_EQ(http->sent.size(), 2u);
        outcomes.clear();
    }
}

TEST_F(RequestLayerTest, ATimedOutRequestCallsBackExactlyOnce) {
    http->timeoutMs = 5000;
    // The 60000 ms delay exceeds the 5000 ms time-out, so the scripted client queues a TimedOut
    // response due at 5000 ms in place of the 200.
    http->On("https://slow.test/", 200, "late").delayMs = 60000;
    Http2::Get("https://slow.test/x", Names::ServerName::GateWay, Record());
    // AdvanceMs adds ten frames of 20 ms, so the clock reaches 4200 ms here, still short of 5000.
    // The next call passes the limit.
    AdvanceMs(4000);
    EXPECT_TRUE(outcomes.empty());
    AdvanceMs(2000);
    // Runs past the 60000 ms at which the slow reply would have come, to show that it brings no
    // second outcome.
    AdvanceMs(60000);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].message, "Processing the request Timed Out!");
}

TEST_F(RequestLayerTest, ACallbackThatThrowsIsCalledOnlyOnce) {
    http->On("https://ok.test/", 200, "{}");
    int calls = 0;
    Http2::Get("https://ok.test/x", Names::ServerName::GateWay,
               [&](bool, const std::string&, const std::optional<std::string>&) {
                   ++calls;
                   // The request layer has to catch this and log it. Treating it as a failed
                   // request would resend or call back again, and calls would exceed 1.
                   throw std::runtime_error("caller fault");
               });
    Frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log->Contains("HTTPRequest callback has exception:caller fault"));
}

TEST_F(RequestLayerTest, OnlyHttpsUrlsAreSentAndARefusalIsReportedOnceAtOnce) {
    for (const std::string url : {"http://a.test/x", "ftp://a.test/x", "", "HTTPS://a.test/x"}) {
        outcomes.clear();
        Http2::Get(url, Names::ServerName::GateWay, Record());
        // No frame has run yet, so the refusal must have called back inside Get itself.
        ASSERT_EQ(outcomes.size(), 1u) << url;
        EXPECT_EQ(outcomes[0].message, "error : url error -> url = " + url);
        EXPECT_FALSE(outcomes[0].content.has_value());
    }
    Frames(3);
    EXPECT_TRUE(http->sent.empty());
}

TEST_F(RequestLayerTest, FormFieldsSkipBlankNamesAndSendNoneAsEmptyAndEveryValueIsEncoded) {
    http->On("https://", 200);
    sdk::SdkParams form;
    form["a"] = std::string("x y&z=1");
    form["  "] = std::string("skipped");
    form["b"] = std::nullopt;
    Http2::Post("https://f.test/x", Names::ServerName::GateWay, form, Record());
    // Checked without running a frame: Post hands the request to the client before it returns, and
    // Send records it at once.
    ASSERT_EQ(http->sent.size(), 1u);
    // Traced for "a": the space becomes %20, "&" becomes %26 and "=" becomes %3D, so the value
    // cannot be mistaken for field separators. The field without a value stays as "b=", and the
    // blank name is gone.
    EXPECT_EQ(http->sent[0].EncodedForm(), "a=x%20y%26z%3D1&b=");
    EXPECT_FALSE(http->sent[0].UsesMultipart());
    // A 300-character value is enough to switch the same form from URL encoding to multipart.
    form["long"] = std::string(300, 'v');
    Http2::Post("https://f.test/x", Names::ServerName::GateWay, form, Record());
    EXPECT_TRUE(http->sent[1].UsesMultipart());
}

TEST_F(RequestLayerTest, GlobalHeadersComeFirstAndCallerHeadersReplaceThem) {
    http->On("https://", 200);
    sdk::SdkSettings::Instance().bundleIdentifier = "com.test.game";
    Http2::Get("https://h.test/x", Names::ServerName::GateWay, Record(), {{"Bundle-Id", "override"}, {"udid", "u1"}});
    ASSERT_EQ(http->sent.size(), 1u);
    EXPECT_EQ(http->sent[0].Header("Bundle-Id"), "override");
    EXPECT_EQ(http->sent[0].Header("udid"), "u1");
    Http2::Get("https://h.test/x", Names::ServerName::GateWay, Record());
    // The caller's header replaced the global one for that single request; the next request
    // carries the global value again.
    EXPECT_EQ(http->sent[1].Header("Bundle-Id"), "com.test.game");
    EXPECT_FALSE(http->sent[1].HasHeader("udid"));  // no sign-in platform recorded yet
}

TEST_F(RequestLayerTest, ServiceRequestsPutTheClientIdInTheQueryAndForPostsInTheForm) {
    AppInfo();
    ASSERT_TRUE(Names::SharedInstance().ParseReply(LocateReply(ServiceEntry("auth2", "https", "auth.test", "443", "/a"))));
    http->On("https://", 200);
    SDKCore::ORNResuest(Names::ServerName::Auth, "/refresh/token", SDKCore::Method::Get,
                        sdk::SdkParams{{"client_id", std::string("old")}, {"scopes", std::string("auth,pay")}}, Record());
    SDKCore::ORNResuest(Names::ServerName::Auth, "/p", SDKCore::Method::Post, sdk::SdkParams{{"a", std::string("1")}},
                        Record());
    ASSERT_EQ(http->sent.size(), 2u);
    // The client id is GameId and GameVersion joined by a colon, "1001:1.2", encoded as
    // 1001%3A1.2. It overwrites the caller's "old" and keeps its place ahead of scopes.
    EXPECT_EQ(http->sent[0].url, "https://auth.test/a/refresh/token?client_id=1001%3A1.2&scopes=auth%2Cpay");
    EXPECT_TRUE(http->sent[0].fields.empty());
    EXPECT_EQ(http->sent[1].url, "https://auth.test/a/p?client_id=1001%3A1.2");
    EXPECT_EQ(http->sent[1].EncodedForm(), "a=1&client_id=1001%3A1.2");
}

TEST_F(RequestLayerTest, CredentialledRequestsNeedTheirTokenAndSendItAsBearer) {
    AppInfo();
    http->On("https://", 200);
    SDKCore::ORNAccountRequest(Names::ServerName::GateWay, "/characters", SDKCore::Method::Post, {}, Record());
    SDKCore::ORNCharacterRequest(Names::ServerName::GateWay, "/character/heartbeat", SDKCore::Method::Post, {}, Record());
    // Both refusals arrive without a frame being run, and each names the token its own kind of
    // request needs.
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].message, "error : Authorization V3SDKManager.Instance.AccountToken is null!");
    EXPECT_EQ(outcomes[1].message, "error : Authorization GlobalUtil.sCharacterJwtToken is null! ");
    EXPECT_TRUE(http->sent.empty());

    sdk::GlobalUtil::SetCharacterJwtToken("character.jwt.value");
    SDKCore::ORNCharacterRequest(Names::ServerName::GateWay, "/character/heartbeat", SDKCore::Method::Post, {}, Record());
    ASSERT_EQ(http->sent.size(), 1u);
    EXPECT_EQ(http->sent[0].Header("Authorization"), "Bearer character.jwt.value");
}

TEST_F(RequestLayerTest, AResendKeepsItsCredentialAndAGetStaysAGet) {
    AppInfo();
    TwoGatewayServers();
    sdk::GlobalUtil::SetCharacterJwtToken("tok.en.value");
    http->On("https://a.test", 503);
    http->On("https://b.test", 200);
    SDKCore::ORNCharacterRequest(Names::ServerName::GateWay, "/q", SDKCore::Method::Get,
                                 sdk::SdkParams{{"k", std::string("v")}}, Record());
    Frames(3);
    ASSERT_EQ(http->sent.size(), 2u);
    // Parameters keep the order in which they were added: k comes first, then the client_id that
    // SDKCore appends.
    EXPECT_EQ(http->sent[1].url, "https://b.test/gw/q?k=v&client_id=1001%3A1.2");
    EXPECT_EQ(http->sent[1].method, sdk::HttpMethod::Get);
    EXPECT_TRUE(http->sent[1].fields.empty());
    EXPECT_EQ(http->sent[1].Header("Authorization"), "Bearer tok.en.value");
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].success);
}

// Answers every request with one large body and remembers where its bytes live.
class OneBodyClient : public sdk::HttpClient {
public:
    // Address of the last body sent out. It serves for comparison only, as the buffer belongs to
    // whoever holds the response after the move.
    const char* bytes = nullptr;
    void Send(sdk::HttpRequest, Completion done) override { done_ = std::move(done); }
    void Poll(int) override {
        if (!done_) return;
        sdk::HttpResponse response;
        response.state = sdk::HttpState::Finished;
        response.status = 200;
        // At 1 MiB the string lives on the heap, so moving it keeps the same buffer address. A
        // short string may be stored inside the object, and its address would change with each
        // move.
        response.body.assign(1 << 20, 'x');
        bytes = response.body.data();
        // The completion leaves the member before it runs, so a Send made from inside it can store
        // a new one. The explicit reset makes Pending() return 0 whatever the move left behind.
        auto done = std::move(done_);
        done_ = nullptr;
        done(std::move(response));
    }
    std::size_t Pending() const override { return done_ ? 1 : 0; }

private:
    Completion done_;
};

TEST_F(RequestLayerTest, TheReplyBodyReachesTheCallbackWithoutACopy) {
    auto client = std::make_shared<OneBodyClient>();
    // Takes the place of the fixture's scripted client for this test, so http records nothing
    // here.
    Http2::SetClient(client);
    const char* seen = nullptr;
    Http2::Get("https://big.test/x", Names::ServerName::GateWay,
               [&](bool ok, const std::string&, const std::optional<std::string>& content) {
                   EXPECT_TRUE(ok);
                   seen = content ? content->data() : nullptr;
               });
    Frames(2);
    // Without this check the test could pass with no reply at all, since both pointers would still
    // be null and equal.
    ASSERT_NE(client->bytes, nullptr);
    EXPECT_EQ(seen, client->bytes);
}

TEST_F(RequestLayerTest, AHeaderValueWithAControlCharacterIsRefusedOnceWithOneLine) {
    // The explicit length 3 keeps the embedded NUL; built from the bare literal, the string would
    // end after "a".
    const std::string values[] = {"a\r\nX-Injected: 1", std::string("a\0b", 3), "a\nb", "a\x7f"};
    for (const auto& value : values) {
        Fresh();
        http->On("https://", 200, "{}");
        Http2::Get("https://a.test/gw/entrance", Names::ServerName::GateWay, Record(), sdk::SdkHeaders{{"udid", value}});
        EXPECT_TRUE(outcomes.empty());  // answered on the main thread from the poll, not inside Get
        Frames(3);
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_FALSE(outcomes[0].success);
        EXPECT_EQ(outcomes[0].message, "Request refused: the header udid holds control characters");
        EXPECT_TRUE(http->sent.empty());
        int lines = 0;
        // Fresh() starts a new log capture for each value, so the count covers this request alone.
        for (const auto& e : log->Entries()) lines += e.message.find("Request refused") != std::string::npos ? 1 : 0;
        EXPECT_EQ(lines, 1);
        outcomes.clear();
    }
    // A tab is allowed in a header value.
    Fresh();
    http->On("https://", 200, "{}");
    Http2::Get("https://a.test/gw/entrance", Names::ServerName::GateWay, Record(), sdk::SdkHeaders{{"udid", "a\tb"}});
    Frames(3);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].success);
}

TEST_F(RequestLayerTest, ATokenWithALineBreakIsReadAsNoTokenAndAddsNoHeader) {
    AppInfo();
    ASSERT_TRUE(Names::SharedInstance().ParseReply(LocateReply(ServiceEntry("gateway2", "https", "gw.test", "443", "/gw"))));
    http->On("https://", 200, "{}");
    sdk::SDKGateWayResultInfo result;
    // In a raw string \r\n stays as backslashes and letters. The JSON parser turns it into a real
    // line break, which is how the token comes to hold control characters.
    result.SetGateway2Info(std::string(R"({"jwt":"eyJ.c\r\nX-Injected: 1","id_token":"id-1"})"));
    EXPECT_EQ(result.character_jwt_token, "");
    // Only the offending member is dropped; the rest of the reply is still read.
    EXPECT_EQ(result.character_id_token, "id-1");
    EXPECT_EQ(sdk::GlobalUtil::sCharacterJwtToken(), "");
    // With no stored token this takes the same path as a request made before sign-in: refused,
    // with nothing sent.
    SDKCore::ORNCharacterRequest(Names::ServerName::GateWay, "/character/heartbeat", SDKCore::Method::Post, {}, Record());
    Frames(2);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].success);
    EXPECT_TRUE(http->sent.empty());
    EXPECT_TRUE(log->Contains("reply member jwt holds control characters; it is read as no token"));
}

}  // namespace
