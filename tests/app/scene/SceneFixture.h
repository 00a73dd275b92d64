#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/boot/SoldierCrowdManager.h"
#include "app/scene/ArenaModule.h"
#include "app/scene/MapManager.h"
#include "app/scene/WorldMapModule.h"
#include "app/state/GameInstance.h"
#include "platform/engine/FrameLoop.h"
#include "tests/support/AppFixture.h"

namespace scenetest {

// What the recording modules did, in order: "<tag>.<what>".
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// The log without the modules' ticks.
inline std::vector<std::string> LogWithoutTicks() {
    std::vector<std::string> out;
    for (const auto& e : Log()) {
        // ".update" is seven characters, so "W1.update" is compared from index 2 and dropped. The
        // length test comes first because size() - 7 would wrap around for a shorter entry.
        if (e.size() < 7 || e.compare(e.size() - 7, 7, ".update") != 0) out.push_back(e);
    }
    return out;
}

// A world-map module that reports itself ready only when the test says so.
class RecordingWorld : public app::WorldMapModule {
public:
    explicit RecordingWorld(std::string t) : tag(std::move(t)) {}
    std::string tag;
    std::int32_t readyStatus = 3;
    void OnEnter() override {
        Log().push_back(tag + ".enter");
        // readyStatus is read at entry, so a test sets it beforehand; changing it later leaves
        // mapStatus as it was.
        mapStatus = readyStatus;
    }
    void OnExit() override { Log().push_back(tag + ".exit"); }
    void Update() override { Log().push_back(tag + ".update"); }
    void ClearBatchGroups() override { Log().push_back(tag + ".clearBatchGroups"); }
};

class RecordingArena : public app::ArenaModule {
public:
    explicit RecordingArena(std::string t) : tag(std::move(t)) {}
    std::string tag;
    void OnEnter() override {
        Log().push_back(tag + ".enter");
        mapStatus = 2;
    }
    void Update() override { Log().push_back(tag + ".update"); }

protected:
    void ClearTroops() override { Log().push_back(tag + ".clearTroops"); }
    void DestroyMapRender() override { Log().push_back(tag + ".releaseRender"); }
};

class RecordingCrowd : public app::SoldierCrowdManager {
public:
    void OnDestroy() override { Log().push_back("crowd.destroy"); }
};

// Empty scenes for every module, the screens the login module opens, and recording world-map and
// arena modules (W1, W2, ... and A1, A2, ... in the order they are made).
class SceneFixture : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Cleared after the base set-up, so entries written during it do not reach the test.
        Log().clear();
        for (const char* name : {"UITipRoot", "UILogin", "UILoading", "UIInCity"}) AddScreen(name);
        RegisterScreens({"UITipRoot", "UILogin", "UILoading", "UIInCity"});
        SetRows({{"UITipRoot", 2, false}, {"UILogin", 0, true}, {"UILoading", 0, true}});
        UsePack();
        const char* empty = R"({"roots": []})";
        UseScenes({{"LoginScene", empty}, {"TheWorld", empty}, {"Arena", empty}, {"InCityScene", empty},
                   {"Elsewhere", empty}});
        app::MapManager::SetWorldMapModuleFactory([this] {
            // The counter is raised before use, so the first module is W1. Googletest builds a new
            // fixture object per test, so numbering starts again each time.
            auto w = std::make_shared<RecordingWorld>("W" + std::to_string(++worlds));
            lastWorld = w;
            return w;
        });
        app::MapManager::SetArenaModuleFactory([this] {
            return std::make_shared<RecordingArena>("A" + std::to_string(++arenas));
        });
        app::MapManager::SetReleaseAllTerrain([] { Log().push_back("terrain.release"); });
    }
    void TearDown() override {
        // The base tear-down runs first, so whatever it makes the modules log is wiped too.
        AppFixture::TearDown();
        Log().clear();
    }

    static app::MapManager& switcher() { return app::MapManager::Instance(); }
    static void Travel(const std::string& scene, bool start = false) { switcher().TravelToScene(scene, start); }
    // Half a second of frames, letting a started switch move on.
    static void Settle() { engine::FrameLoop::Instance().StepSeconds(0.5f); }

    int worlds = 0;
    int arenas = 0;
    std::shared_ptr<RecordingWorld> lastWorld;
};

}  // namespace scenetest
