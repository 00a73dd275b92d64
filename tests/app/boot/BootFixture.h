#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/boot/GameBoot.h"
#include "app/boot/GameBootSdk.h"
#include "app/boot/GameStart.h"
#include "app/tables/ResourceTableSource.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIClassRegistry.h"
#include "app/ui/UIRegistration.h"
#include "platform/engine/Application.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/MemorySettingsStore.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/runtime/StateRegistry.h"
#include "tables/system/Language.pb.h"
#include "tests/support/BuiltPack.h"
#include "tests/support/ui/UITestFixture.h"
#include "tests/tables/TableBytes.h"

namespace boottest {

// What happened during a boot, in order.
inline std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// An account SDK that writes its steps to the trace, and runs a probe at the first one.
class TracingSdk : public app::GameBootSdk {
public:
    std::function<void()> atFirstStep;

    void VarifyGoogleAID() override { Step("VarifyGoogleAID"); }
    std::string VarifyAndroidID() override {
        Step("VarifyAndroidID");
        return "android";
    }
    void CreatNewUDID(const std::string& suffix) override { Step("CreatNewUDID " + suffix); }
    std::string GetAnalyticsInstanceID() override {
        Step("GetAnalyticsInstanceID");
        throw std::runtime_error("analytics unavailable");  // swallowed by the start-up
    }

private:
    void Step(const std::string& what) {
        if (!probed_ && atFirstStep) atFirstStep();
        probed_ = true;
        Trace().push_back(what);
    }
    bool probed_ = false;
};

// Config tables of the pack, with some replaced by rows written in the test.
class OverlayTables : public app::TableAssetSource {
public:
    std::map<std::string, std::string> replaced;

    std::optional<std::span<const std::uint8_t>> Load(const std::string& name) override {
        if (auto found = replaced.find(name); found != replaced.end()) return tables_test::AsBytes(found->second);
        return pack_.Load(name);
    }
    void Unload(const std::string& name) override {
        if (!replaced.count(name)) pack_.Unload(name);
    }

private:
    app::ResourceTableSource pack_;
};

// Boots the client on the built pack: the first scene, its start object and everything the boot
// object starts. The screens the login scene opens are recording screens.
class BootFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        Trace().clear();
        uitest::Events().clear();
        const auto build = testsupport::BuildDir();
        ASSERT_TRUE(build);
        ASSERT_TRUE(engine::Application::LocateDataNextTo(*build / "client"));
        app::UIRegistration::RegisterAll();
        for (const char* name : {"UITipRoot", "UILogin", "UILoading", "UIReconnect"}) {
            app::UIClassRegistry::Instance().Register<uitest::RecordingScreen>(name);
        }
        prefs = std::make_shared<engine::MemorySettingsStore>();
        engine::PlayerPrefs::UseStore(prefs);
        tables = std::make_shared<OverlayTables>();
        // The English row's spacing differs from the fallback 6, so the tests can tell them apart.
        SetLanguages({{"zh", 2}, {"en", 4}, {"fr", 5}, {"de", 3}});
        app::TableManager::Instance().SetAssetSource(tables);
        sdk = std::make_shared<TracingSdk>();
        app::GameBoot::SetSdk(sdk);
        auto& hooks = app::GameBoot::Hooks();
        hooks.crowdTablesInit = [] { Trace().push_back("crowdTablesInit"); };
        hooks.crowdTablesFinish = [] { Trace().push_back("crowdTablesFinish"); };
    }
    void TearDown() override {
        platform::StateRegistry::ResetAll();
        Trace().clear();
        uitest::Events().clear();
    }

    void SetLanguages(const std::vector<std::pair<std::string, std::int32_t>>& rows) {
        std::string bytes;
        for (const auto& [key, space] : rows) {
            ExcelToProtobuf::Language row;
            row.set_id(key);
            row.set_char_space(space);
            bytes += tables_test::Entry(key, row);
        }
        tables->replaced["Table_Language"] = bytes;
    }

    // Loads the first scene and runs its first frame (the start object adds the boot object,
    // whose start-up runs at its first frame).
    static void Boot() {
        app::GameStart::Initialize();
        Step(2);
    }
    static void Step(int frames = 1) { engine::FrameLoop::Instance().StepFrames(frames); }
    static void StepSeconds(float s) { engine::FrameLoop::Instance().StepSeconds(s); }

    // The screens' OnShow calls, in order.
    static std::vector<std::string> Shows() {
        std::vector<std::string> out;
        for (const auto& e : uitest::Events()) {
            if (e.find(":OnShow") != std::string::npos) out.push_back(e);
        }
        return out;
    }

    std::shared_ptr<engine::MemorySettingsStore> prefs;
    std::shared_ptr<OverlayTables> tables;
    std::shared_ptr<TracingSdk> sdk;
};

}  // namespace boottest
