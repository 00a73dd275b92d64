#include <gtest/gtest.h>

#include "sdk/core/SDKAuthResultInfo.h"
#include "sdk/core/SDKCharacterInfo.h"
#include "sdk/login/AuthAccountInfo.h"
#include "tests/sdk/login/LoginFixture.h"

namespace {

using sdk::LoginPlatform;
using sdktest::LoginTest;

using RecordsTest = LoginTest;

TEST_F(RecordsTest, AnAccountReplyFillsTheAuthResultUntilAValueDoesNotConvert) {
    sdk::SDKAuthResultInfo info;
    info.SetAuth2Info(LoginPlatform::Default, R"({"jwt":"eyJ.a.b","account_id_str":"77","account_id":"77",
        "expire_at":"1700000000","allowed_scopes":"auth","is_cn_player":1,
        "anti_addiction_info":{"status":2,"is_adult":"true","play_left_seconds":30,"play_end_at":40,"fail_count":3,
                               "is_holiday":false,"is_play_allow_time":true}})");
    EXPECT_EQ(info.jwt, "eyJ.a.b");
    EXPECT_EQ(info.account_id, 77);
    EXPECT_EQ(info.expire_at, 1700000000);
    EXPECT_FALSE(info.allowed_scopes.has_value());
    EXPECT_TRUE(info.is_cn_player);
    // "status_latest" is missing: the fields before it are set, the rest keep their defaults.
    EXPECT_EQ(info.anti_status, 2);
    EXPECT_TRUE(info.anti_is_adult);
    EXPECT_EQ(info.anti_fail_count, 3);
    EXPECT_EQ(info.anti_status_latest, -1);
    EXPECT_FALSE(info.isPlayAllowTime);

    sdk::SDKAuthResultInfo later;
    later.SetAuth2Info(LoginPlatform::Default, R"({"jwt":"t2","account_id":5,"expire_at":"soon","is_cn_player":true})");
    EXPECT_EQ(later.account_id, 5);
    EXPECT_EQ(later.expire_at, 0);
    EXPECT_FALSE(later.is_cn_player);

    // Text that is no object, or no JSON, changes nothing.
    later.SetAuth2Info(LoginPlatform::Default, "[1]");
    later.SetAuth2Info(LoginPlatform::Default, "{");
    EXPECT_EQ(later.jwt, "t2");
    EXPECT_TRUE(log->Contains("SetAuth2Info is null"));
    EXPECT_TRUE(log->Contains("Parse auth info exception"));
}

TEST_F(RecordsTest, TheLastAccountReplyKeepsItsErrorCodeAndPhoneNumber) {
    sdk::AuthAccountInfo none;
    none.SetAuthAccountInfo(R"({"jwt":"x"})");
    EXPECT_EQ(none.error_code, -1);
    sdk::AuthAccountInfo coded;
    coded.SetAuthAccountInfo(R"({"error_code":"9006","forbid_until":"12","account_name":"phone:13800138000"})");
    EXPECT_EQ(coded.error_code, 9006);
    EXPECT_EQ(coded.forbid_until, 12);
    EXPECT_EQ(coded.GetAccountPhoneNumber(), "13800138000");
    coded.account_name = "mail:someone";
    EXPECT_FALSE(coded.GetAccountPhoneNumber().has_value());

    // A reply that does not parse leaves a fresh record: error code 0.
    sdk::SDKAuth::SetAuthAccountInfo("<html>");
    ASSERT_NE(sdk::SDKAuth::AuthResultInfo(), nullptr);
    EXPECT_EQ(sdk::SDKAuth::AuthResultInfo()->error_code, 0);
}

TEST_F(RecordsTest, TextFormsMaskEverySecret) {
    sdk::SDKAuthInitparameter p = Anonymous("dev", "hunter-2-pass");
    p.Code = "9911";
    const std::string params = p.ToString();
    EXPECT_EQ(params.find("hunter-2-pass"), std::string::npos);
    EXPECT_EQ(params.find("9911"), std::string::npos);
    EXPECT_TRUE(params.starts_with("Platform: Anonymous, ClientInfo: , Account: dev, Password: ***, Udid: dev, AppId: "));

    sdk::SDKAuthResultInfo auth;
    auth.SetJwt("eyJ.secret.value");
    auth.account_id_str = "9";
    EXPECT_EQ(auth.ToString().find("eyJ.secret.value"), std::string::npos);
    EXPECT_TRUE(auth.ToString().starts_with("jwt = ***\naccount_id_str = 9\n"));

    sdk::SDKCharacterInfo character;
    character.CharacterId = "42";
    character.JWTToken = "eyJ.char.token";
    EXPECT_EQ(character.ToString(),
              "CharacterId = 42\nServerId = \nAllianceId = \nAllianceName = \nJWTToken = ***\nNickName = \nIconUrl = "
              "\nIconFrame = \n");
}

}  // namespace
