#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Misses.h"
#include "tests/world/map/MapFixture.h"

namespace maptest {
namespace {

using engine::MissKind;
using engine::Misses;

class MainCameraMissTest : public MapFixture {
protected:
    void TearDown() override {
        Misses::Reset();
        MapFixture::TearDown();
    }
};

// The map projects its crowd, widgets and touches through the scene's main camera: a TheWorld whose
// camera is not marked main is counted as a miss when the module enters; a marked one is not.
TEST_F(MainCameraMissTest, TheWorldWithoutAMainCameraIsCountedOnEntry) {
    struct Case {
        const char* what;
        const char* cameraFields;
        std::size_t misses;
    };
    const Case cases[] = {
        {"camera not marked main", "{}", 1},
        {"camera marked main", R"({"main": true})", 0},
    };
    for (const auto& c : cases) {
        UseScenes({{"TheWorld", std::string(R"({"roots": [
          {"name": "CameraManager", "children": [
            {"name": "Main Camera", "components": [{"type": "Camera", "fields": )") + c.cameraFields + R"(}]}]},
          {"name": "MovableObject"},
          {"name": "Environment", "children": [{"name": "Terrain"}]}]})"},
                   {"LoginScene", R"({"roots": []})"}});
        Misses::Reset();
        {
            engine::LogCapture quiet;
            EnterMap();
        }
        EXPECT_EQ(Misses::Count(MissKind::MainCamera), c.misses) << c.what;
        if (c.misses) {
            EXPECT_EQ(Misses::FirstNames(MissKind::MainCamera), std::vector<std::string>{"TheWorld"}) << c.what;
        }
        engine::LogCapture quiet;  // the login scene of this fixture has no screens
        app::MapManager::Instance().TravelToScene("LoginScene", false);
        Step(30);
    }
}

}  // namespace
}  // namespace maptest
