#pragma once

// Tests of the UI kit's screens: the application fixture (bus-level server, tables written in the
// test, interface roots) with the kit's classes registered, the kingdom animation installed, and
// the screens read from the templates the pack ships.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/ui/UIBindingBase.h"
#include "app/ui/UIComponent.h"
#include "app/ui/UIManager.h"
#include "features/kingdom/KingdomInstance.h"
#include "nlohmann/json.hpp"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "tests/support/AppFixture.h"
#include "ui/UIFind.h"
#include "ui/UIKitHooks.h"
#include "ui/UIKitRegistration.h"

namespace uikittest {

inline std::string ShippedTemplate(const std::string& name) {
    std::ifstream in(std::string(UIKIT_SOURCE_DIR) + "/assets/templates/screens/" + name + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class UIKitFixture : public testsupport::AppFixture {
protected:
    void SetUp() override {
        testsupport::AppFixture::SetUp();
        ui::UIKitRegistration::RegisterAll();
        features::KingdomInstance::InstallHooks();
    }

    // The shipped templates of the names become the test pack.
    void UseShipped(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            const std::string json = ShippedTemplate(n);
            ASSERT_FALSE(json.empty()) << n;
            AddTemplate(n, json);
        }
        UsePack();
    }

    // The shipped HUD root, whose top-right row carries all seven of the kit's buttons.
    void UseShippedHudWithKitRow() { UseShipped({"UIMain"}); }

    // Opens a screen as its openers do: at the end of the frame the callback gets its object.
    std::shared_ptr<engine::GameObject> Open(const std::string& name) {
        std::shared_ptr<engine::GameObject> got;
        app::UIManager::Instance().ShowUIAsync(name, [&got](const std::shared_ptr<engine::GameObject>& go) { got = go; });
        Step();
        return got;
    }

    template <class T>
    static std::shared_ptr<T> Part(const std::shared_ptr<engine::GameObject>& go, const std::string& path) {
        return ui::UIFind::Get<T>(go->transform(), path);
    }
    static void Seconds(float s) { engine::FrameLoop::Instance().StepSeconds(s, 0.05f); }
    static void Frames(int n) { engine::FrameLoop::Instance().StepFrames(n, 0.05f); }
};

}  // namespace uikittest
