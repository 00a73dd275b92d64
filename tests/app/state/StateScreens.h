#pragma once

#include <string>

#include "app/scene/MapManager.h"
#include "app/state/GameInstance.h"
#include "platform/engine/FrameLoop.h"
#include "tests/support/AppFixture.h"

namespace statetest {

// The app fixture with the screens the global state and the login module open, and empty scenes
// for every scene module.
class StateFixture : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        for (const char* name : {"UITipRoot", "UILogin", "UILoading", "UIReconnect", "UIInCity", "UIMain"}) {
            AddScreen(name);
        }
        RegisterScreens({"UITipRoot", "UILogin", "UILoading", "UIReconnect", "UIInCity", "UIMain"});
        SetRows({{"UITipRoot", 2, false}, {"UILogin", 0, true}, {"UILoading", 0, true}, {"UIReconnect", 2, false},
                 {"UIMain", 0, true}, {"UIInCity", 0, false}});
        UsePack();
        const char* empty = R"({"roots": []})";
        UseScenes({{"LoginScene", empty}, {"TheWorld", empty}, {"Arena", empty}, {"InCityScene", empty}});
        app::GameInstance::Instance();  // its handlers are registered when it is made
    }

    // Travels to the scene and steps until its module has been entered.
    static void Enter(const std::string& scene) {
        app::MapManager::Instance().TravelToScene(scene, false);
        engine::FrameLoop::Instance().StepSeconds(0.5f);
    }
};

}  // namespace statetest
