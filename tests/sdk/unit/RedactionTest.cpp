#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "sdk/core/Names.h"
#include "sdk/core/Redactor.h"
#include "sdk/core/SDKGateway.h"
#include "sdk/core/SdkSettings.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/device/GlobalUtil.h"
#include "sdk/services/UploadLogUtil.h"
#include "tests/sdk/unit/SdkFixture.h"

namespace {

using sdk::Redactor;
using sdktest::LocateReply;
using sdktest::ServiceEntry;

TEST(Redactor, MasksSecretMembersAndRegisteredSecretsAsWords) {
    platform::StateRegistry::ResetAll();
    Redactor::AddSecret("hunter22");
    Redactor::AddSecret("123456");
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {R"({"jwt":"a.b.c","user":"u"})", R"({"jwt":"***","user":"u"})"},
        {R"(data: {"password" : "x\"y", "n":1})", R"(data: {"password" : "***", "n":1})"},
        {R"({\"client_key\":\"k\"})", R"({\"client_key\":\"***\"})"},
        {R"({"device_token":"t0k","device_token_duration":1440})", R"({"device_token":"***","device_token_duration":1440})"},
        {"key hunter22 here", "key *** here"},
        {"pin=123456;", "pin=***;"},
        {"timestamp 1700123456789", "timestamp 1700123456789"},  // not a word of its own
        {"nothing secret", "nothing secret"},
    };
    for (const auto& c : cases) EXPECT_EQ(Redactor::Redact(c.in), c.out) << c.in;
    platform::StateRegistry::ResetAll();
}

// Registered secrets masked as the redaction has always masked them: longest first (one that
// contains another is masked whole), each occurrence that stands as a word of its own, searching on
// after each occurrence, in the text the longer secrets left.
std::string MaskedAsWords(std::string out, const std::set<std::string>& secrets) {
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    std::vector<std::string> ordered(secrets.begin(), secrets.end());
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    for (const auto& secret : ordered) {
        std::size_t pos = 0;
        while ((pos = out.find(secret, pos)) != std::string::npos) {
            const bool startsWord = pos == 0 || !word(out[pos - 1]) || !word(secret.front());
            const std::size_t end = pos + secret.size();
            const bool endsWord = end >= out.size() || !word(out[end]) || !word(secret.back());
            if (startsWord && endsWord) {
                out.replace(pos, secret.size(), Redactor::kMask);
                pos += 3;
            } else {
                pos = end;
            }
        }
    }
    return out;
}

// The text as the redaction reads it with the given secrets, beside the plain rule above applied
// to the text with only its secret members masked.
void ExpectMaskedAsBefore(const std::string& text, const std::set<std::string>& secrets) {
    platform::StateRegistry::ResetAll();
    const std::string members = Redactor::Redact(text);
    for (const auto& s : secrets) Redactor::AddSecret(s);
    EXPECT_EQ(Redactor::Redact(text), MaskedAsWords(members, secrets)) << text;
    platform::StateRegistry::ResetAll();
}

TEST(Redactor, MasksSecretsAsBeforeWhereTheyOverlapOrRepeat) {
    struct Case {
        std::string text;
        std::set<std::string> secrets;
    };
    const Case cases[] = {
        // Overlapping secrets: the longer one wins wherever both stand.
        {"x ab-cd-efgh y", {"ab-cd", "cd-efgh"}},
        {"ab-cd-ef ab-cd cd-ef", {"ab-cd", "cd-ef"}},
        // Of two as long, the first in order takes the overlap.
        {"ab----cd ab-- --cd", {"ab--", "--cd"}},
        {"abcdefgh abcdef cdefgh", {"abcdef", "cdefgh", "abcdefgh"}},
        // One within another, repeated, adjacent and self-overlapping.
        {"token1234 1234 x1234 1234-1234", {"token1234", "1234"}},
        {"aaaaaaaaa aaaa aaaaa", {"aaaa", "aaaaa"}},
        {"abababab abab-abab ab ab", {"abab", "ababab"}},
        {"pw1!pw1! pw1!x", {"pw1!"}},
        {"-key--key- key-key", {"-key-"}},
        // Secrets with mask characters next to masks already written.
        {"a-sec1-b a***b a-sec1***b", {"-sec1-", "a***b"}},
        {R"({"password":"hunter22","note":"hunter22 again"} ***hunter22***)", {"hunter22", "***h"}},
        // Secrets inside secret members and in escaped JSON text.
        {R"({\"jwt\":\"eyJ.a.b\",\"echo\":\"eyJ.a.b\"})", {"eyJ.a.b", "a.b\\"}},
        {"", {"abcd"}},
        {"abcd", {"abcd"}},
    };
    for (const auto& c : cases) ExpectMaskedAsBefore(c.text, c.secrets);
    // Random texts of a few letters and marks, with secrets drawn from the same letters.
    std::mt19937 rng(11);
    const std::string alphabet = "ab-* \"";
    for (int n = 0; n < 1500; ++n) {
        std::string text(rng() % 48, ' ');
        for (char& ch : text) ch = alphabet[rng() % alphabet.size()];
        std::set<std::string> secrets;
        const int count = 1 + static_cast<int>(rng() % 5);
        for (int k = 0; k < count; ++k) {
            std::string secret(4 + rng() % 4, 'a');
            for (char& ch : secret) ch = alphabet[rng() % (alphabet.size() - 1)];
            if (secret.find_first_not_of(' ') != std::string::npos) secrets.insert(secret);
        }
        ExpectMaskedAsBefore(text, secrets);
        if (HasFailure()) break;
    }
}

// A refusal that echoes the password over and over (a megabyte of it) is masked whole.
TEST(Redactor, AMegabyteEchoingASecretIsMaskedWhole) {
    platform::StateRegistry::ResetAll();
    Redactor::AddSecret("anon-pass-0");
    std::string text;
    std::string expected;
    while (text.size() < (1u << 20)) {
        text += "anon-pass-0 ";
        expected += "*** ";
    }
    EXPECT_EQ(Redactor::Redact(text), expected);
    platform::StateRegistry::ResetAll();
}

// Every SDK callback that writes data to a log line or an upload leaves the secrets out.
class RedactionTest : public sdktest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        sdk::LogUtil::SetInternalLogEnable(true);
        AppInfo();
        sdk::SdkSettings::Instance().logSecretKey = "abcdefghij_klmnop";
        Redactor::AddSecret(sdk::V3SDKManager::Instance().appInfo->ClientKey);
        Redactor::AddSecret(sdk::SdkSettings::Instance().logSecretKey);
        sdk::GlobalUtil::SetCharacterJwtToken("eyJ.character.token");
        ASSERT_TRUE(sdk::Names::SharedInstance().ParseReply(
            LocateReply(ServiceEntry("gateway2", "https", "gw.test", "443", "/gw") + "," +
                        ServiceEntry("collector", "https", "col.test", "443", "/c"))));
    }
    void ExpectNoSecret(const std::string& where) {
        for (const std::string secret : {"client-key-0123", "abcdefghij_klmnop", "eyJ.character.token", "eyJ.account.token"}) {
            EXPECT_EQ(LogText().find(secret), std::string::npos) << where << ": " << secret << "\n" << LogText();
            for (const auto& r : http->sent) {
                EXPECT_EQ(r.body.value_or("").find(secret), std::string::npos) << where << " upload: " << secret;
            }
        }
    }
};

TEST_F(RedactionTest, NameServiceCollectorAndGatewayCallbacksLogNoSecret) {
    const std::string leaky = R"({"jwt":"eyJ.account.token","client_key":"client-key-0123","info":{"enable_log":true}})";
    http->On("https://", 200, leaky);
    sdk::Names::SharedInstance().Init("1001", "1.2", sdk::Names::Env::gold, [](bool, const std::string&) {},
                                      "https://names.test");
    sdk::UploadLogUtil::Instance().SetLogConfig(false);
    auto auth = std::make_shared<sdk::SDKAuthResultInfo>();
    auth->jwt = "eyJ.account.token";
    sdk::V3SDKManager::Instance().SetAuthResultInfo(auth);
    sdk::SDKGateway::CharacterAuthorize("1", "auth", [](bool, const std::string&, const std::optional<std::string>&) {},
                                        false, std::nullopt);
    Frames(3);
    ASSERT_TRUE(sdk::UploadLogUtil::Instance().isEnableLog());
    // A sign-in step reports its reply (with its token) to the event log.
    sdk::UploadLogUtil::Instance().UploadCallback("orn_login", "OK", "success: True, data: " + leaky, "Anonymous", std::nullopt);
    sdk::SDKGateway::UploadBatchLog({{{"message", "password=client-key-0123 " + leaky}}}, nullptr);
    Frames(3);
    EXPECT_TRUE(log->Contains("GetLogConfig success:True"));
    EXPECT_TRUE(log->Contains("Names init finished"));
    EXPECT_TRUE(log->Contains("UploadCallback success:True"));
    ExpectNoSecret("callbacks");
    sdk::SDKGateWayResultInfo info;
    info.SetGateway2Info(R"({"jwt":"eyJ.character.token2"})");
    sdk::LogUtil::EngineLog("token " + info.character_jwt_token);
    EXPECT_FALSE(log->Contains("eyJ.character.token2"));
}

}  // namespace
