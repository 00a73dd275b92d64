#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/accountsdk/AccountSdkRoad.h"
#include "app/boot/AccountServiceSettings.h"
#include "app/boot/GameBoot.h"
#include "app/scene/MapManager.h"
#include "app/scene/WorldMapModule.h"
#include "app/state/TipRootHook.h"
#include "app/ui/UIClassRegistry.h"
#include "app/ui/UIManager.h"
#include "features/heroes/TroopInstance.h"
#include "features/login/LoginRegistration.h"
#include "features/login/LoginSettings.h"
#include "sdk/core/Http2.h"
#include "tests/app/boot/BootFixture.h"
#include "tests/support/RecordingTipRoot.h"
#include "tools/fake_account_service/control/FakeAccountServiceProcess.h"
#include "tools/fake_game_server/control/FakeGameServerProcess.h"
#include "tests/support/StateWait.h"

namespace roadtest {

// The client booted on the built pack with the real login screens, the SDK adapter and its road
// steps, in automatic mode, against a fake game server and a fake account service whose entrance
// points at it. The tip layer records its tips.
class RoadFixture : public boottest::BootFixture {
protected:
    // Arguments of the game server and of the account service (the entrance's gate address is
    // added unless given).
    void StartRealm(std::vector<std::string> gameArgs = {"--scenario", "road"}, std::vector<std::string> accountArgs = {}) {
        game = std::make_unique<fakeserver::FakeGameServerProcess>(std::move(gameArgs));
        ASSERT_TRUE(game->Started());
        bool gate = false;
        for (const auto& a : accountArgs) gate = gate || a == "--gate-addr";
        if (!gate) {
            accountArgs.push_back("--gate-addr");
            accountArgs.push_back("127.0.0.1:" + std::to_string(game->Port()));
        }
        account = std::make_unique<fakeaccount::FakeAccountServiceProcess>(std::move(accountArgs));
        ASSERT_TRUE(account->Started());
        auto& settings = app::AccountServiceSettings::Instance();
        settings.nameServiceHost = "127.0.0.1";
        settings.nameServicePort = account->Port();
        settings.caFile = account->CaFile();
    }

    void SetUp() override {
        BootFixture::SetUp();
        features::login::LoginRegistration::RegisterAll();
        features::heroes::TroopInstance::InstallHooks();
        app::UIClassRegistry::Instance().Register<uitest::RecordingScreen>("UITipRoot");
        tips = std::make_shared<testsupport::RecordingTipRoot>();
        app::TipRootHook::Install(tips);
        road = std::make_shared<app::AccountSdkRoad>();
        app::GameBoot::SetSdk(road);
        auto& login = features::login::LoginSettings::Instance();
        login.forceAutoLogin = true;
        login.onStep = [this](const std::string& step) { steps.push_back(step); };
    }
    void TearDown() override {
        BootFixture::TearDown();
        if (account) account->Stop();
        if (game) game->Stop();
    }

    // Steps frames (and the SDK's HTTP client) until done; the limit only ends a wait that hangs.
    static bool RunUntil(const std::function<bool()>& done,
                         double seconds = static_cast<double>(testsupport::kStateWait.count())) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            sdk::Http2::Poll(1);
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Runs frames for `seconds` of game time (what a tween or timer needs) and at least as long in
    // wall time (what the servers and the network thread need), whatever happens; a loaded machine
    // makes it longer, never shorter.
    static void RunFor(double seconds) {
        const auto frames = static_cast<long>(seconds * 60.0);
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        long ran = 0;
        RunUntil([&] { return ++ran > frames && std::chrono::steady_clock::now() >= until; });
    }

    static bool Open(const std::string& name) { return app::UIManager::Instance().FindOpen(name) != nullptr; }
    static bool OnWorldMap() {
        return app::MapManager::Exists() &&
               std::dynamic_pointer_cast<app::WorldMapModule>(app::MapManager::Instance().CurrMapModule()) != nullptr;
    }
    bool Saw(const std::string& prefix) const {
        for (const auto& s : steps) {
            if (s.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& s : steps) n += s.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    std::string Steps() const {
        std::string out;
        for (const auto& s : steps) out += s + "\n";
        return out;
    }

    std::unique_ptr<fakeserver::FakeGameServerProcess> game;
    std::unique_ptr<fakeaccount::FakeAccountServiceProcess> account;
    std::shared_ptr<testsupport::RecordingTipRoot> tips;
    std::shared_ptr<app::AccountSdkRoad> road;
    std::vector<std::string> steps;
};

}  // namespace roadtest
