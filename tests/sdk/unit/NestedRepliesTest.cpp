#include <gtest/gtest.h>

#include <string>

#include "sdk/core/AuthJson.h"
#include "sdk/core/Names.h"
#include "sdk/core/SDKAuthResultInfo.h"
#include "sdk/core/SDKGateWayResultInfo.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/device/CommonUtil.h"
#include "sdk/login/AuthAccountInfo.h"
#include "sdk/login/SDKAuthImplement.h"
#include "sdk/login/SDKAuthRefreshManager.h"
#include "sdk/services/UploadLogUtil.h"
#include "tests/sdk/unit/SdkFixture.h"

namespace {

using sdk::AuthJson;
using sdktest::LocateReply;
using sdktest::ServiceEntry;

// A list nested `depth` levels deep: [[[...]]].
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

using NestedRepliesTest = sdktest::SdkTest;

TEST_F(NestedRepliesTest, RepliesNestedBeyondTheCapDoNotParse) {
    EXPECT_TRUE(AuthJson::Parse(Nested(AuthJson::kMaxDepth)).has_value());
    EXPECT_FALSE(AuthJson::Parse(Nested(AuthJson::kMaxDepth + 1)).has_value());
    const std::string objects = std::string(AuthJson::kMaxDepth - 1, '[') + R"({"a":{}})" +
                                std::string(AuthJson::kMaxDepth - 1, ']');
    EXPECT_FALSE(AuthJson::Parse(objects).has_value());
    // Brackets inside a text are no nesting.
    EXPECT_TRUE(AuthJson::Parse("{\"a\":\"" + Nested(5000) + "\"}").has_value());
    EXPECT_FALSE(AuthJson::Parse("{").has_value());
    EXPECT_FALSE(AuthJson::Parse("").has_value());
}

// A reply 20 KB long nested 10,000 deep, as a whole or as the value of a member each reader takes
// for a plain value: every reader refuses it or reads no value, and nothing recurses through it.
TEST_F(NestedRepliesTest, EveryReaderRefusesADeeplyNestedReply) {
    const std::string deep = Nested(10000);
    auto& names = sdk::Names::SharedInstance();
    ASSERT_TRUE(names.ParseReply(LocateReply(ServiceEntry("auth2", "https", "a.test", "443", "/a"))));
    for (const std::string key : {"host", "https_port", "schema"}) {
        std::string reply = LocateReply(ServiceEntry("auth2", "https", "b.test", "443", "/b"));
        const std::string member = "\"" + key + "\":\"";
        const auto at = reply.find(member);
        const auto end = reply.find('"', at + member.size());
        reply.replace(at + member.size() - 1, end - at - member.size() + 2, deep);
        EXPECT_FALSE(names.ParseReply(reply)) << key;
        EXPECT_EQ(names.GetServerUrl(sdk::Names::ServerName::Auth), "https://a.test/a") << key;
    }

    for (const std::string key : {"jwt", "id_token", "account_id", "device_token_duration", "expire_at"}) {
        sdk::SDKGateWayResultInfo gateway;
        gateway.SetGateway2Info(R"({"jwt":"c.jwt.kept","account_id":"5","expire_at":7,"device_token_duration":9})");
        gateway.SetGateway2Info(R"({")" + key + R"(":)" + deep + "}");
        EXPECT_EQ(gateway.character_jwt_token, "c.jwt.kept") << key;
        EXPECT_EQ(gateway.account_id, "5") << key;
        EXPECT_EQ(gateway.expire_at, 7) << key;
        EXPECT_EQ(gateway.device_token_duration, 9) << key;
    }

    for (const std::string key : {"jwt", "account_id_str", "account_id", "allowed_scopes", "expire_at", "error_code",
                                  "anti_addiction_info"}) {
        const std::string reply = R"({"account_id_str":"77",")" + key + R"(":)" + deep + "}";
        sdk::SDKAuthResultInfo auth;
        auth.SetAuth2Info(sdk::LoginPlatform::Default, reply);
        EXPECT_TRUE(auth.jwt.empty()) << key;
        EXPECT_TRUE(auth.account_id_str.empty()) << key;
        EXPECT_EQ(auth.allowed_scopes, sdk::SDKAuthResultInfo().allowed_scopes) << key;
        sdk::AuthAccountInfo account;
        account.SetAuthAccountInfo(reply);
        EXPECT_TRUE(account.account_id_str.empty()) << key;
        EXPECT_EQ(account.error_code, 0) << key;
        using Code = sdk::SDKAuth::AuthV3CallbackCode;
        EXPECT_FALSE(sdk::SDKAuthImplement::IsErrorCodeMatched(reply, {Code::AUTH_DEVICE_BANNED_ERROR})) << key;

        auto& held = sdk::V3SDKManager::Instance().AuthResultInfo();
        held.SetJwt("eyJ.held.token");
        held.expire_at = 5;
        sdk::SDKAuthRefreshManager::Instance().RefreshAccountTokenCallback(true, "Request success", reply);
        EXPECT_EQ(sdk::V3SDKManager::Instance().AuthResultInfo().jwt, "eyJ.held.token") << key;
        EXPECT_EQ(sdk::V3SDKManager::Instance().AuthResultInfo().expire_at, 5) << key;
    }

    EXPECT_FALSE(sdk::UploadLogUtil::Instance().ApplyConfig(true, R"({"info":{"enable_log":)" + deep + "}}"));
    EXPECT_FALSE(sdk::CommonUtil::String2dict(R"({"a":)" + deep + "}", std::nullopt).has_value());
}

// A member that holds an object or a list where a plain value belongs reads as no value.
TEST_F(NestedRepliesTest, AContainerWhereAPlainValueBelongsReadsAsNoValue) {
    const auto reply = AuthJson::Parse(R"({"a":{"x":1},"b":[1],"c":12,"d":1.5,"e":true,"f":null,"g":"t"})");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(AuthJson::TextOf(*reply, "a"), "");
    EXPECT_EQ(AuthJson::TextOf(*reply, "b"), "");
    EXPECT_EQ(AuthJson::TextOf(*reply, "c"), "12");
    EXPECT_EQ(AuthJson::TextOf(*reply, "d"), "1.5");
    EXPECT_EQ(AuthJson::TextOf(*reply, "e"), "True");
    EXPECT_EQ(AuthJson::TextOf(*reply, "f"), "");
    EXPECT_EQ(AuthJson::TextOf(*reply, "g"), "t");
    EXPECT_THROW(AuthJson::Int64((*reply)["a"]), AuthJson::Failure);
    EXPECT_THROW(AuthJson::Bool((*reply)["b"]), AuthJson::Failure);

    sdk::SDKGateWayResultInfo gateway;
    gateway.SetGateway2Info(R"({"jwt":{"t":"x"},"id_token":["i"],"account_id":{"n":5}})");
    EXPECT_EQ(gateway.character_jwt_token, "");
    EXPECT_EQ(gateway.character_id_token, "");
    EXPECT_EQ(gateway.account_id, "");
    // A server member that is an object is a bad member: the locate fails like one with a member missing.
    sdk::LogUtil::SetInternalLogEnable(true);
    EXPECT_FALSE(sdk::Names::SharedInstance().ParseReply(
        R"({"servers":{"auth2":{"host":{"h":"x.test"},"https_port":"443","port":"80","path":"","schema":"https",
        "host2":"","https_port2":"","port2":"","path2":"","schema2":"","host3":"","https_port3":"","port3":"","path3":"","schema3":""}}})"));
    EXPECT_TRUE(log->Contains("Exception parse init data."));
}

// A reply far deeper than the cap ends at its first level beyond it: what follows is never read,
// whatever it holds (4 MB of levels, a value, broken text).
TEST_F(NestedRepliesTest, AParseEndsAtTheFirstLevelBeyondTheCap) {
    const std::string objects = [] {
        std::string s;
        for (int i = 0; i < 1000000; ++i) s += "{\"a\":";
        return s;
    }();
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"lists 4 million deep", Nested(4000000)},
        {"objects a million deep", objects + "1" + std::string(1000000, '}')},
        {"a deep member", R"({"host":)" + Nested(4000000) + "}"},
        {"deep, then broken text", std::string(100000, '[') + "\xff{{{"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(AuthJson::Parse(c.text, &why).has_value()) << c.name;
        EXPECT_NE(why.find("nests deeper"), std::string::npos) << c.name << ": " << why;
        EXPECT_LE(AuthJson::LastParseEvents(), static_cast<std::size_t>(2 * AuthJson::kMaxDepth + 2)) << c.name;
    }
    // A reply within the cap is read whole.
    ASSERT_TRUE(AuthJson::Parse(Nested(AuthJson::kMaxDepth)).has_value());
    EXPECT_EQ(AuthJson::LastParseEvents(), static_cast<std::size_t>(2 * AuthJson::kMaxDepth));
}

}  // namespace
