#include <gtest/gtest.h>

#include "sdk/core/Names.h"
#include "sdk/core/SdkSettings.h"
#include "tests/sdk/unit/SdkFixture.h"

namespace {

using sdk::Names;
using sdktest::LocateReply;
using sdktest::ServiceEntry;

class NamesTest : public sdktest::SdkTest {
protected:
    std::vector<std::pair<bool, std::string>> reports;
    Names::NamesInitCallBack Report() {
        return [this](bool ok, const std::string& message) { reports.emplace_back(ok, message); };
    }
};

TEST_F(NamesTest, TheLocateGoesToTheTrimmedAddressWithTheEightServicesAndEncodedClientId) {
    http->On("https://", 200, LocateReply(""));
    Names::SharedInstance().Init("1001", "1.2", Names::Env::gold, Report(), "  https://names.test/orn/name \t");
    ASSERT_EQ(http->sent.size(), 1u);
    EXPECT_EQ(http->sent[0].url, "https://names.test/orn/name/batchlocate?client_id=1001%3A1.2");
    EXPECT_EQ(http->sent[0].EncodedForm(),
              "client_id=1001%3A1.2&services=auth2%2Ctranslate%2Cgateway2%2Cmessage%2Cfileserver%2Ccollector%2C"
              "fileserver-cdn-cn-addr%2Cfileserver-cdn-en-addr&user=game%3Amytype");
    Frames(2);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].first);
    EXPECT_EQ(reports[0].second, R"({"data":"{\"servers\":{}}","message":"Request success"})");
}

TEST_F(NamesTest, ABlankAddressUsesTheEnvironmentsDefaultNameService) {
    sdk::SdkSettings::Instance().defaultNameAddressBeta = "https://beta-names.test";
    Names::SharedInstance().Init("1", "2", Names::Env::beta, Report(), "   ");
    ASSERT_EQ(http->sent.size(), 1u);
    EXPECT_EQ(http->sent[0].url, "https://beta-names.test/batchlocate?client_id=1%3A2");
}

TEST_F(NamesTest, DefaultUrlsBeforeAnyLocateFollowTheEnvironment) {
    auto& names = Names::SharedInstance();
    sdk::SdkSettings::Instance().defaultHostDev = "dev.host";
    sdk::SdkSettings::Instance().defaultHostGold = "gold.host";
    names.env = Names::Env::dev;
    EXPECT_EQ(names.GetServerUrl(Names::ServerName::Auth), "https://api.dev.host/orn/auth2");
    names.env = Names::Env::gold;
    EXPECT_EQ(names.GetServerUrl(Names::ServerName::Auth), "https://auth2.gold.host");
    EXPECT_EQ(names.RetryGetServerUrl(Names::ServerName::Auth, "https://auth2.gold.host/x"), "");
}

TEST_F(NamesTest, TheFirstUsableHttpsServerIsCurrentAndPort443IsLeftOut) {
    auto& names = Names::SharedInstance();
    ASSERT_TRUE(names.ParseReply(LocateReply(
        ServiceEntry("gateway2", "", "one.test", "8443", "/gw", "https", "two.test") + "," +
        ServiceEntry("auth2", "https", "a.test", "9443", "/auth") + "," +
        // An entry of another scheme is never used.
        ServiceEntry("collector", "http", "plain.test", "80", "/c", "https", "tls.test") + "," +
        // The scheme's case does not matter; the URL handed out is "https://".
        ServiceEntry("translate", "HTTPS", "t.test", "443", "/t") + "," +
        // A three-letter host without schema gives a URL too short to use.
        ServiceEntry("message", "", "abc", "", "", "", "") )));
    EXPECT_EQ(names.GetServerUrl(Names::ServerName::GateWay), "https://two.test/gw");
    EXPECT_EQ(names.GetServerUrl(Names::ServerName::Auth), "https://a.test:9443/auth");
    EXPECT_EQ(names.GetServerUrl(Names::ServerName::Collector), "https://tls.test/c");
    EXPECT_EQ(names.GetServerUrl(Names::ServerName::Translate), "https://t.test/t");
    EXPECT_EQ(names.GetServerUrl(Names::ServerName::Message), names.DefaultUrl(Names::ServerName::Message));
}

TEST_F(NamesTest, RetryMovesForwardOnceAndNeverWrapsAround) {
    auto& names = Names::SharedInstance();
    ASSERT_TRUE(names.ParseReply(LocateReply(ServiceEntry("gateway2", "https", "one.test", "443", "/gw", "https", "two.test"))));
    EXPECT_EQ(names.RetryGetServerUrl(Names::ServerName::GateWay, "https://one.test/gw/entrance?a=1"),
              "https://two.test/gw/entrance?a=1");
    EXPECT_EQ(names.RetryGetServerUrl(Names::ServerName::GateWay, "https://two.test/gw/entrance?a=1"), "");
    EXPECT_EQ(names.GetServerUrl(Names::ServerName::GateWay), "https://two.test/gw");
    EXPECT_EQ(names.RetryGetServerUrl(Names::ServerName::Name, "https://x/y"), "");
}

TEST_F(NamesTest, UnusableRepliesFailAndKeepWhatParsedBefore) {
    auto& names = Names::SharedInstance();
    EXPECT_FALSE(names.ParseReply("not json"));
    EXPECT_FALSE(names.ParseReply("[1,2]"));
    EXPECT_FALSE(names.ParseReply(R"({"other":1})"));
    EXPECT_FALSE(names.servicesDict().has_value());
    EXPECT_TRUE(names.ParseReply(R"({"servers":[]})"));  // not an object: no services
    EXPECT_TRUE(names.servicesDict()->empty());
    // A later service with a missing member: the earlier one stays usable.
    EXPECT_FALSE(names.ParseReply(LocateReply(ServiceEntry("auth2", "https", "a.test", "443", "/a") +
                                              R"(,"gateway2":{"host":"g.test"})")));
    EXPECT_EQ(names.GetServerUrl(Names::ServerName::Auth), "https://a.test/a");
    EXPECT_EQ(names.servicesDict()->count("gateway2"), 0u);
    // Numbers read by their text form.
    EXPECT_TRUE(names.ParseReply(R"({"servers":{"auth2":{"host":"n.test","https_port":8443,"port":80,"path":"","schema":"https",
        "host2":"","https_port2":"","port2":"","path2":"","schema2":"","host3":"","https_port3":"","port3":"","path3":"","schema3":""}}})"));
    EXPECT_EQ(names.GetServerUrl(Names::ServerName::Auth), "https://n.test:8443");
}

TEST_F(NamesTest, AFailedLocateIsRetriedEveryThirtySecondsUntilOneSucceeds) {
    sdk::V3SDKManager::RegisterUpdate();
    http->On("https://names.test", 503).times = 2;
    http->On("https://names.test", 200, R"({"nothing":true})").times = 1;
    http->On("https://names.test", 200, LocateReply(ServiceEntry("auth2", "https", "a.test", "443", "/a")));
    Names::SharedInstance().Init("1", "2", Names::Env::gold, Report(), "https://names.test");
    Frames(2);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].first);
    EXPECT_EQ(reports[0].second, "Request failed: Status 503");  // the name service has no second server
    AdvanceMs(29000);
    EXPECT_EQ(http->sent.size(), 1u);
    AdvanceMs(1000);
    EXPECT_EQ(http->sent.size(), 2u);
    AdvanceMs(30000);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_FALSE(reports[2].first);  // HTTP 200 without "servers"
    EXPECT_EQ(reports[2].second, R"({"data":"{\"nothing\":true}","message":"Request success"})");
    AdvanceMs(30000);
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_TRUE(reports[3].first);
    AdvanceMs(120000);
    EXPECT_EQ(reports.size(), 4u);  // no attempt after a success
    EXPECT_EQ(http->sent.size(), 4u);
}

// An answer that is no JSON, as text or as bytes that are not even UTF-8, is reported with its body
// and tried again 30 s later.
TEST_F(NamesTest, EveryUnusableAnswerIsReportedAndRetried) {
    sdk::V3SDKManager::RegisterUpdate();
    http->On("https://names.test", 200, "plain text").times = 1;
    http->On("https://names.test", 200, "\xff\xfe{\"servers\":\xc3(}").times = 1;
    http->On("https://names.test", 200, LocateReply(ServiceEntry("auth2", "https", "a.test", "443", "/a")));
    Names::SharedInstance().Init("1", "2", Names::Env::gold, Report(), "https://names.test");
    Frames(2);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].first);
    EXPECT_EQ(reports[0].second, R"({"data":"plain text","message":"Request success"})");
    AdvanceMs(29000);
    EXPECT_EQ(http->sent.size(), 1u);
    AdvanceMs(1000);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_FALSE(reports[1].first);
    // The bytes that are not UTF-8 are reported as replacement characters.
    EXPECT_EQ(reports[1].second, "{\"data\":\"\xef\xbf\xbd\xef\xbf\xbd{\\\"servers\\\":\xef\xbf\xbd(}\",\"message\":\"Request success\"}");
    AdvanceMs(29000);
    EXPECT_EQ(http->sent.size(), 2u);
    AdvanceMs(1000);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_TRUE(reports[2].first);
    EXPECT_EQ(http->sent.size(), 3u);
}

}  // namespace
