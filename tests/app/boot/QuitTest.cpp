/*
 * Checks what Application::Quit() cleans up, depending on the map module that is current. The
 * module doubles write their clean-up calls to the trace, and each test clears it just before
 * quitting, so what remains comes from the quit. SetUp boots through to the login scene, from
 * where the tests travel on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/boot/GameBoot.h"
#include "app/network/NetworkManager.h"
#include "app/scene/ArenaModule.h"
#include "app/scene/MapManager.h"
#include "app/scene/WorldMapModule.h"
#include "nlohmann/json.hpp"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneTemplates.h"
#include "tests/app/boot/BootFixture.h"

namespace {

using boottest::Trace;

class World : public app::WorldMapModule {
public:
    void ClearBatchGroups() override { Trace().push_back("world.ClearBatchGroups"); }
};
class Arena : public app::ArenaModule {
protected:
    // The trace text differs from the method name; the arena test compares against this text.
    void DestroyMapRender() override { Trace().push_back("arena.ReleaseMapRender"); }
};

class QuitTest : public boottest::BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        // The factories and the scene source go in after the base SetUp, which resets the
        // registered state, and before Boot().
        app::MapManager::SetWorldMapModuleFactory([] { return std::make_shared<World>(); });
        app::MapManager::SetArenaModuleFactory([] { return std::make_shared<Arena>(); });
        // The pack has no world or arena scene yet: empty ones, the pack's scenes otherwise.
        engine::SceneManager::Instance().SetSceneSource([](const std::string& name) -> std::shared_ptr<const nlohmann::json> {
            if (name == "TheWorld" || name == "Arena") {
                return std::make_shared<const nlohmann::json>(nlohmann::json::parse(R"({"roots": []})"));
            }
            return engine::SceneTemplates::Find(name);
        });
        Boot();
        StepSeconds(0.5f);
    }
};

TEST_F(QuitTest, QuitIsGrantedAndStopsTheNetworkOnTheLoginScene) {
    Trace().clear();
    EXPECT_TRUE(engine::Application::Quit());
    // Neither the world's nor the arena's clean-up runs when the login scene is current.
    EXPECT_TRUE(Trace().empty());
    EXPECT_FALSE(app::NetworkManager::Instance().CheckNetworkState());
}

TEST_F(QuitTest, QuitOnTheWorldMapClearsItsBatchGroups) {
    app::MapManager::Instance().TravelToScene("TheWorld", false);
    StepSeconds(0.5f);
    Trace().clear();
    EXPECT_TRUE(engine::Application::Quit());
    EXPECT_EQ(Trace(), (std::vector<std::string>{"world.ClearBatchGroups"}));
}

TEST_F(QuitTest, QuitInTheArenaReleasesItsRendererOnce) {
    app::MapManager::Instance().TravelToScene("Arena", false);
    StepSeconds(0.5f);
    Trace().clear();
    EXPECT_TRUE(engine::Application::Quit());
    EXPECT_EQ(Trace(), (std::vector<std::string>{"arena.ReleaseMapRender"}));
    // The module is still current after the quit, so its normal exit can follow; the trace staying
    // at one entry shows that the renderer is not released twice.
    app::MapManager::Instance().CurrMapModule()->OnExit();  // already released
    EXPECT_EQ(Trace().size(), 1u);
}

}  // namespace
