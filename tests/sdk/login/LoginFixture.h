#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "sdk/core/SDKAuth.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/login/LoginResult.h"
#include "sdk/services/UploadLogUtil.h"
#include "tests/sdk/unit/SdkFixture.h"

namespace sdktest {

// One answer of a login proxy or of the sign-in facade.
struct Answer {
    int code = 0;
    std::string message;
    std::optional<std::string> data;
};

// The SDK fixture plus a fresh data folder, a located auth and gateway service on the scripted
// client, and recorders for proxy and facade answers.
class LoginTest : public SdkTest {
protected:
    static constexpr const char* kAuth = "https://auth.test/orn/auth2";
    static constexpr const char* kGate = "https://gate.test/orn/gateway2";

    void SetUp() override {
        SdkTest::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("sdk_login_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::Application::SetPersistentDataPath(folder);
        AppInfo();
        // The SDK pump drains the main-thread queues every 0.1 s of game time.
        sdk::V3SDKManager::RegisterUpdate();
        sdk::Names::SharedInstance().ParseReply(LocateReply(
            ServiceEntry("auth2", "https", "auth.test", "443", "/orn/auth2") + "," +
            ServiceEntry("gateway2", "https", "gate.test", "443", "/orn/gateway2") + "," +
            ServiceEntry("collector", "https", "collector.test", "443", "/orn/collector")));
    }
    void TearDown() override {
        sdk::UploadLogUtil::Instance().WaitForFileWork();
        SdkTest::TearDown();
        std::filesystem::remove_all(folder);
    }

    sdk::Login::LoginCallBack Proxy() {
        return [this](sdk::Login::ResultCode code, const std::string& msg, const sdk::Login::Data& data) {
            std::optional<std::string> text;
            if (const auto* s = std::any_cast<std::string>(&data)) text = *s;
            proxyAnswers.push_back(Answer{static_cast<int>(code), msg, text});
        };
    }
    sdk::SDKAuth::AuthCallBack Auth() {
        return [this](sdk::SDKAuth::AuthV3CallbackCode code, const std::string& msg, const std::optional<std::string>& data) {
            authAnswers.push_back(Answer{static_cast<int>(code), msg, data});
        };
    }

    sdk::SDKAuthInitparameter Anonymous(const std::string& account = "udid-0001", const std::string& password = "pw-setting") {
        sdk::SDKAuthInitparameter p;
        p.Platform = sdk::LoginPlatform::Anonymous;
        p.Account = account;
        p.Password = password;
        p.Udid = account;
        return p;
    }

    // Paths of the requests sent, without the host and query.
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const auto& r : http->sent) {
            std::string url = r.url.substr(r.url.find("/orn/"));
            paths.push_back(url.substr(0, url.find('?')));
        }
        return paths;
    }
    std::optional<std::string> Field(std::size_t request, const std::string& name) const {
        for (const auto& [k, v] : http->sent.at(request).fields) {
            if (k == name) return v;
        }
        return std::nullopt;
    }

    std::filesystem::path folder;
    std::vector<Answer> proxyAnswers;
    std::vector<Answer> authAnswers;
};

}  // namespace sdktest
