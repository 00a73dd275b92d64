#pragma once

// The client's own composition on the built pack against the fake game server and the fake
// account service, each its own process on loopback: the set-up the road tests share.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/accountsdk/AccountSdkBoot.h"
#include "app/accountsdk/AccountSdkRoad.h"
#include "app/boot/AccountServiceSettings.h"
#include "app/boot/GameBoot.h"
#include "app/boot/GameStart.h"
#include "client/Composition.h"
#include "features/login/LoginSettings.h"
#include "platform/engine/Application.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/MemorySettingsStore.h"
#include "platform/engine/Misses.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/core/Http2.h"
#include "tests/engine/TempDir.h"
#include "tests/support/BuiltPack.h"
#include "tools/fake_account_service/control/FakeAccountServiceProcess.h"
#include "tools/fake_game_server/control/FakeGameServerProcess.h"
#include "tests/support/StateWait.h"

namespace roadtest {

class RealmRoadFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        engine::Misses::Reset();
        const auto build = testsupport::BuildDir();
        ASSERT_TRUE(build);
        ASSERT_TRUE(engine::Application::LocateDataNextTo(*build / "client"));
        engine::Application::SetPersistentDataPath(data_.path());
        engine::PlayerPrefs::UseStore(std::make_shared<engine::MemorySettingsStore>());
    }
    void TearDown() override {
        platform::StateRegistry::ResetAll();
        if (account_) account_->Stop();
        if (game_) game_->Stop();
    }

    // The realm, with rules of the test added to the scenario's before the client connects.
    void StartRealm(const std::string& scenario, const std::vector<std::string>& rules = {}) {
        game_ = std::make_unique<fakeserver::FakeGameServerProcess>(std::vector<std::string>{"--scenario", scenario});
        ASSERT_TRUE(game_->Started());
        for (const auto& rule : rules) game_->Command(rule);
        ASSERT_TRUE(game_->Sync());
        account_ = std::make_unique<fakeaccount::FakeAccountServiceProcess>(
            std::vector<std::string>{"--gate-addr", "127.0.0.1:" + std::to_string(game_->Port())});
        ASSERT_TRUE(account_->Started());
        auto& settings = app::AccountServiceSettings::Instance();
        settings.nameServiceHost = "127.0.0.1";
        settings.nameServicePort = account_->Port();
        settings.caFile = account_->CaFile();
    }

    // What client/main.cpp does before its first frame, without the settings file and the run's plays.
    static void Boot() {
        features::login::LoginSettings::Instance().forceAutoLogin = true;
        app::GameBoot::SetSdk(std::make_shared<app::AccountSdkRoad>());
        app::AccountSdkBoot::Bootstrap();
        client::Compose();
        app::GameStart::Initialize();
    }

    // Steps frames (and the SDK's HTTP client) until done; the limit only ends a wait that hangs.
    static bool RunUntil(const std::function<bool()>& done,
                         double seconds = static_cast<double>(testsupport::kStateWait.count())) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            sdk::Http2::Poll(1);
            engine::FrameLoop::Instance().Step(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    enginetest::TempDir data_;
    std::unique_ptr<fakeserver::FakeGameServerProcess> game_;
    std::unique_ptr<fakeaccount::FakeAccountServiceProcess> account_;
};

}  // namespace roadtest
