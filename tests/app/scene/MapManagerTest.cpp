/*
 * Checks how scene travels choose, exit, enter and tick the map modules. The fixture's recording
 * modules write to a shared log, where W1 or A2 stands for the first world or second arena module,
 * and the tests compare that log as an ordered list. A travel exits the old module at once, while
 * the new one is entered only after its scene has loaded and a later poll notices it. Tests
 * therefore look before Settle to see the exit and after it to see the entry, and clear the log to
 * drop earlier entries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/boot/GameBoot.h"
#include "app/scene/InCityModule.h"
#include "app/scene/LoginModule.h"
#include "app/state/WorldObject.h"
#include "core/GameEventID.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "tests/app/scene/SceneFixture.h"

namespace {

using scenetest::Log;

class MapManagerTest : public scenetest::SceneFixture {};

TEST_F(MapManagerTest, SceneNamesChooseWhichModulesAreHeldAndWhichIsCurrent) {
    struct Step {
        const char* scene;
        bool login, inCity, world, arena;
        const char* current;  // "login", "inCity", "world", "arena"
    };
    // Each row: the travel, then the modules held after it.
    const std::vector<Step> steps = {
        {"LoginScene", true, false, false, false, "login"},
        {"InCityScene", true, true, false, false, "inCity"},
        {"Arena", true, false, false, true, "arena"},  // the login module stays held
        {"TheWorld", false, false, true, false, "world"},
        {"InCityScene", false, true, false, false, "inCity"},
        {"Elsewhere", false, true, false, false, "inCity"},  // any other name keeps the module
        {"LoginScene", true, false, false, false, "login"},
    };
    // The rows run in one session, so each result depends on the rows before it. Arena holds the
    // login module only because the first row created it, and the row order cannot be changed
    // freely.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.scene);
        Travel(s.scene);
        Settle();
        auto& m = switcher();
        EXPECT_EQ(m.LoginModule() != nullptr, s.login);
        EXPECT_EQ(m.IsInCityMap(), s.inCity);
        EXPECT_EQ(m.IsInWorldMap(), s.world);
        EXPECT_EQ(m.IsInArenaMap(), s.arena);
        const std::string current = s.current;
        std::shared_ptr<app::MapModule> expected;
        if (current == "login") expected = m.LoginModule();
        if (current == "inCity") expected = m.InCityModule();
        if (current == "world") expected = m.WorldMapModule();
        if (current == "arena") expected = m.ArenaModule();
        // Without this, a missing module and a null current module would compare equal and pass.
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(m.CurrMapModule(), expected);
        EXPECT_EQ(engine::SceneManager::Instance().GetActiveScene()->name(), s.scene);
    }
}

TEST_F(MapManagerTest, AnotherNameReentersTheExitedModuleAfterTheLoad) {
    Travel("TheWorld");
    Settle();
    Log().clear();
    Travel("Elsewhere");
    Settle();
    // Both entries name W1: a scene name with no module of its own exits the current module and
    // enters the same instance again, without creating a second.
    EXPECT_EQ(scenetest::LogWithoutTicks(), (std::vector<std::string>{"W1.exit", "W1.enter"}));
}

TEST_F(MapManagerTest, WorldModuleIsReusedAndNotTickedUntilItIsReadyAgain) {
    Travel("TheWorld");
    Settle();
    auto first = switcher().WorldMapModule();
    Log().clear();
    engine::FrameLoop::Instance().StepFrames(2);
    EXPECT_EQ(Log(), (std::vector<std::string>{"W1.update", "W1.update"}));

    lastWorld->readyStatus = 0;  // the second entry does not report itself ready
    Log().clear();
    Travel("TheWorld");
    // The status falls to 0 during the travel itself, before the load finishes, and that is what
    // stops the ticks.
    EXPECT_EQ(first->mapStatus, 0);
    Settle();
    EXPECT_EQ(switcher().WorldMapModule(), first);
    EXPECT_EQ(Log(), (std::vector<std::string>{"W1.exit", "W1.enter"}));  // no tick meanwhile
    // Entry alone left the status at 0. Setting it to 1 by hand lets the next frame tick the
    // module again.
    first->mapStatus = 1;
    engine::FrameLoop::Instance().Step();
    EXPECT_EQ(Log().back(), "W1.update");
}

TEST_F(MapManagerTest, ArenaFromArenaExitsTheOldOneTwiceSafelyAndReleasesTheTerrain) {
    Travel("TheWorld");
    Settle();
    Travel("Arena");
    Settle();
    EXPECT_FALSE(switcher().IsInWorldMap());
    EXPECT_TRUE(switcher().IsInArenaMap());
    // Set after the first arena has settled, so that the next travel has a crowd to destroy.
    app::GameBoot::troopManager = std::make_shared<scenetest::RecordingCrowd>();
    auto first = switcher().ArenaModule();
    Log().clear();

    Travel("Arena");
    // A1.clearTroops appears twice because the old module is exited twice. The render release and
    // the crowd's destruction appear once, so the second exit must find them already done. The
    // terrain is released last.
    EXPECT_EQ(Log(), (std::vector<std::string>{"A1.clearTroops", "A1.releaseRender", "crowd.destroy", "A1.clearTroops",
                                               "terrain.release"}));
    EXPECT_EQ(app::GameBoot::troopManager, nullptr);
    EXPECT_EQ(first->mapStatus, 0);
    Settle();
    EXPECT_NE(switcher().ArenaModule(), first);
    EXPECT_EQ(Log().back(), "A2.update");

    Travel("TheWorld");
    Settle();
    EXPECT_FALSE(switcher().IsInArenaMap());
    EXPECT_TRUE(switcher().IsInWorldMap());
    EXPECT_NE(switcher().WorldMapModule(), nullptr);
    EXPECT_EQ(worlds, 2);  // the arena dropped the first world module
}

TEST_F(MapManagerTest, OnlyTheStartSceneTravelPublishesTheLoadingProgress) {
    std::vector<int> progress;
    core::EventManager::Instance().Subscribe(
        core::MapLoadingProgress,
        core::MyEventAction<std::int32_t>::FromClosure([&progress](std::int32_t v) { progress.push_back(v); }, this));
    Travel("TheWorld", false);
    Settle();
    EXPECT_TRUE(progress.empty());
    Log().clear();
    Travel("TheWorld", true);
    // Checked before Settle, so the 0 comes from the travel call itself and not from the progress
    // of the load.
    EXPECT_EQ(progress, (std::vector<int>{0}));
    EXPECT_EQ(Log(), (std::vector<std::string>{"W1.exit"}));  // published before the load, nothing entered yet
}

TEST_F(MapManagerTest, LoadIsPolledEveryFifthOfASecond) {
    Travel("TheWorld");
    // Three frames are enough to make the scene active but do not reach the 0.2 second poll. The
    // further 0.15 seconds carry the time past it, and only then is the module entered.
    engine::FrameLoop::Instance().StepFrames(3);
    EXPECT_EQ(engine::SceneManager::Instance().GetActiveScene()->name(), "TheWorld");
    EXPECT_TRUE(Log().empty());  // the scene is ready, the module waits for the next poll
    engine::FrameLoop::Instance().StepSeconds(0.15f);
    EXPECT_EQ(Log(), (std::vector<std::string>{"W1.enter"}));
}

TEST_F(MapManagerTest, ATravelDuringALoadEntersOnlyItsOwnModule) {
    Travel("LoginScene");
    Settle();
    Log().clear();
    Travel("TheWorld");
    // One frame gets the first load under way without reaching the poll that would enter the world
    // module.
    engine::FrameLoop::Instance().Step();
    Travel("Arena");
    Settle();
    // The world module was exited by the second travel before its scene was ready; it is not entered.
    ASSERT_GE(Log().size(), 2u);
    EXPECT_EQ(Log()[0], "W1.exit");
    EXPECT_EQ(Log()[1], "A1.enter");
    // Searches the whole log, since ticks of the arena module may follow the first two entries.
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "W1.enter"), 0);
    EXPECT_EQ(switcher().CurrMapModule(), switcher().ArenaModule());
}

TEST_F(MapManagerTest, AModuleIsNotEnteredWhenItsSceneCannotBeLoaded) {
    engine::LogCapture log;
    Travel("TheWorld");
    Settle();
    Log().clear();
    Travel("NoSuchScene");
    Settle();
    // The exit comes before the load is known to fail, so W1 has been left and is not entered
    // again. This differs from the travel to Elsewhere, which loads and therefore re-enters it.
    EXPECT_EQ(scenetest::LogWithoutTicks(), (std::vector<std::string>{"W1.exit"}));
    EXPECT_TRUE(log.Contains("NoSuchScene"));
}

TEST_F(MapManagerTest, ReleasingTheCacheSparesCitiesAndTheOwnTroop) {
    auto& game = app::GameInstance::Instance();
    // All objects are created as WorldTroop whatever their type value, which is what makes the
    // static cast of object 1 further down valid.
    auto add = [&game](std::int64_t id, msg::enums::SpriteType type) {
        auto o = std::make_shared<app::WorldTroop>();
        o->id = id;
        o->type = type;
        game.allWorldObjDics[id] = o;
        return o;
    };
    add(1, msg::enums::playerTroop);
    add(2, msg::enums::playerTroop);
    add(3, msg::enums::monster);
    add(4, msg::enums::pickup);
    add(5, msg::enums::citySprite);

    switcher().ReleaseCacheBeforeChangeCity();  // no own troop yet: everything but the city
    EXPECT_EQ(std::vector<std::int64_t>(game.toDestroyWorldObjList.begin(), game.toDestroyWorldObjList.end()),
              (std::vector<std::int64_t>{1, 2, 3, 4}));

    // Emptied so that the second result does not include ids from the first call.
    game.toDestroyWorldObjList.clear();
    // Objects 1 and 2 are both player troops. Only 1 becomes the own troop, so the result {2, 3,
    // 4} shows that it is spared for being the player's own and not for its type.
    game.SetOwnPlayerTroopData(std::static_pointer_cast<app::WorldTroop>(game.allWorldObjDics[1]));
    switcher().ReleaseCacheBeforeChangeCity();
    EXPECT_EQ(std::vector<std::int64_t>(game.toDestroyWorldObjList.begin(), game.toDestroyWorldObjList.end()),
              (std::vector<std::int64_t>{2, 3, 4}));
}

}  // namespace
