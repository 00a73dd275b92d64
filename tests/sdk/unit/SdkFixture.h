#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/core/Http2.h"
#include "sdk/core/SdkTimers.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/services/LogUtil.h"
#include "tests/sdk/unit/ScriptedHttpClient.h"

namespace sdktest {

// One outcome of an SDK request.
struct Outcome {
    bool success = false;
    std::string message;
    std::optional<std::string> content;
};

// Fresh process state, the scripted client, the manual timer clock and a log capture per case.
class SdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        sdk::SdkTimers::Instance().UseManualClock(true);
        http = std::make_shared<ScriptedHttpClient>();
        sdk::Http2::SetClient(http);
        log = std::make_unique<engine::LogCapture>();
    }
    void TearDown() override {
        log.reset();
        platform::StateRegistry::ResetAll();
    }

    // Starts the case afresh (inside a table of cases).
    void Fresh() {
        log.reset();
        outcomes.clear();
        SetUp();
    }

    // A callback that appends every outcome to `outcomes`.
    sdk::RequestCallBack Record() {
        return [this](bool success, const std::string& message, const std::optional<std::string>& content) {
            outcomes.push_back(Outcome{success, message, content});
        };
    }

    // Runs frames (the request layer polls once per frame) and the timer clock alongside.
    void Frames(int n = 1, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) {
            sdk::SdkTimers::Instance().Advance(static_cast<std::int64_t>(seconds * 1000.0f));
            engine::FrameLoop::Instance().Step(seconds);
        }
    }

    // Moves the timer clock, then lets the pump and the client run.
    void AdvanceMs(std::int64_t ms) {
        sdk::SdkTimers::Instance().Advance(ms);
        Frames(10, 0.02f);
    }

    std::string LogText() const {
        std::string text;
        for (const auto& e : log->Entries()) text += e.message + "\n";
        return text;
    }

    void AppInfo(const std::string& nameAddress = "https://names.test/orn/name") {
        auto info = std::make_shared<sdk::SDKAppInfo>();
        info->GameId = "1001";
        info->GameVersion = "1.2";
        info->ClientKey = "client-key-0123";
        info->NameAddress = nameAddress;
        sdk::V3SDKManager::Instance().appInfo = info;
    }

    std::shared_ptr<ScriptedHttpClient> http;
    std::unique_ptr<engine::LogCapture> log;
    std::vector<Outcome> outcomes;
};

// A locate reply that lists servers of the given services.
inline std::string LocateReply(const std::string& servers) { return R"({"servers":{)" + servers + "}}"; }
inline std::string ServiceEntry(const std::string& name, const std::string& s1, const std::string& h1,
                                const std::string& p1, const std::string& path1, const std::string& s2 = "",
                                const std::string& h2 = "", const std::string& s3 = "", const std::string& h3 = "") {
    return "\"" + name + R"(":{"host":")" + h1 + R"(","https_port":")" + p1 + R"(","port":"80","path":")" + path1 +
           R"(","schema":")" + s1 + R"(","host2":")" + h2 + R"(","https_port2":"443","port2":"80","path2":")" + path1 +
           R"(","schema2":")" + s2 + R"(","host3":")" + h3 + R"(","https_port3":"443","port3":"80","path3":")" + path1 +
           R"(","schema3":")" + s3 + R"("})";
}

}  // namespace sdktest
