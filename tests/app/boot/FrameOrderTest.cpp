#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/boot/GameBoot.h"
#include "app/network/NetworkManager.h"
#include "app/scene/MapManager.h"
#include "app/scene/WorldMapModule.h"
#include "app/time/TimeInstance.h"
#include "core/EventManager.h"
#include "core/MyEventAction.h"
#include "nlohmann/json.hpp"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneTemplates.h"
#include "tests/app/boot/BootFixture.h"
#include "tools/fake_game_server/control/FakeGameServerProcess.h"
#include "tests/support/StateWait.h"

namespace {

using boottest::Trace;

bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kStateWait;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class FrameOrderTest : public boottest::BootFixture {};

// One frame on the main thread: the received message is dispatched first, then the timers run,
// then the item and the troop stores count.
TEST_F(FrameOrderTest, NetworkDispatchThenTimersThenTheStoreCounters) {
    Boot();
    StepSeconds(0.5f);  // on the login scene; the travel timer has run
    auto& hooks = app::GameBoot::Hooks();
    hooks.itemStoreUpdate = [] { Trace().push_back("item"); };
    hooks.troopStoreUpdate = [] { Trace().push_back("troop"); };
    // One repeating timer per bucket, so that some timer is due in every frame.
    for (int i = 0; i < 10; ++i) {
        app::TimeInstance::Instance().AddTimerCallback(0.0f, [] { Trace().push_back("timer"); }, true);
    }
    app::NetworkManager::Instance().RegisterReceivePBCallBack(
        108, core::MyEventAction<app::NetworkManager::MessagePtr>::FromClosure(
                 [](const app::NetworkManager::MessagePtr&) { Trace().push_back("message 108"); }, this));

    fakeserver::FakeGameServerProcess server;
    ASSERT_TRUE(server.Started());
    app::NetworkManager::Instance().CreateConnect(app::NetworkType::GameServer, "127.0.0.1", server.Port());
    ASSERT_TRUE(server.WaitFor("CONNECTED"));
    bool connected = false;
    core::EventManager::Instance().Subscribe(
        30001, core::MyEventAction<>::FromClosure([&connected] { connected = true; }, &connected));
    ASSERT_TRUE(WaitFor([&connected] {
        Step();  // the connection is reported in a frame of its own
        return connected;
    }));
    server.Command("send 108 clientTs: 5");
    ASSERT_TRUE(WaitFor([] { return app::NetworkManager::Instance().PendingReceived() > 0; }));

    Trace().clear();
    Step();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"message 108", "timer", "item", "troop"}));
    server.Stop();
}

// The world-map module is ticked in the same frame, after the boot object's frame work.
TEST_F(FrameOrderTest, TheCurrentMapModuleIsTickedInTheSameFrame) {
    class World : public app::WorldMapModule {
    public:
        void Update() override { Trace().push_back("module"); }
    };
    app::MapManager::SetWorldMapModuleFactory([] { return std::make_shared<World>(); });
    engine::SceneManager::Instance().SetSceneSource([](const std::string& name) -> std::shared_ptr<const nlohmann::json> {
        if (name == "TheWorld") return std::make_shared<const nlohmann::json>(nlohmann::json::parse(R"({"roots": []})"));
        return engine::SceneTemplates::Find(name);
    });
    Boot();
    StepSeconds(0.5f);  // on the login scene
    app::MapManager::Instance().TravelToScene("TheWorld", false);
    StepSeconds(0.5f);
    app::GameBoot::Hooks().troopStoreUpdate = [] { Trace().push_back("troop"); };
    Trace().clear();
    Step(2);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"troop", "module", "troop", "module"}));
}

}  // namespace
