#pragma once

// Shared by the screen framework's tests and by tests of code that opens screens: an asset pack of
// templates written in the test, the screen table's rows, the two interface roots, and a screen
// class that records what happens to it.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/resources/ResourceManager.h"
#include "app/tables/MemoryTableSource.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIClassRegistry.h"
#include "app/ui/UIComponent.h"
#include "app/ui/UIManager.h"
#include "app/ui/UIRegistration.h"
#include "platform/engine/AssetIndex.h"
#include "platform/engine/AssetPackRequest.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/StateRegistry.h"
#include "tables/system/Ui.pb.h"
#include "tests/engine/TempDir.h"

namespace uitest {

// Table assets held in memory.
using MemoryTables = app::MemoryTableSource;

// What happened to recording screens, in order: "<object name>:<event>".
inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// A screen class that records its calls. OnShow records the data's text form.
class RecordingScreen : public app::UIComponent {
public:
    int starts = 0;
    int shows = 0;
    int hides = 0;
    std::string lastData;
    bool failStart = false;

    void OnStart() override {
        ++starts;
        Note("OnStart");
        if (failStart) throw std::runtime_error("start failed");
    }
    void OnShow(const core::BoxedValue& data) override {
        ++shows;
        lastData = data.ToString();
        Note("OnShow " + lastData);
    }
    void OnHide() override {
        ++hides;
        Note("OnHide");
    }

protected:
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const std::string& what) {
        auto go = gameObject();
        Events().push_back((go ? go->GetName() : std::string("?")) + ":" + what);
    }
};

struct ScreenRow {
    std::string name;
    std::int32_t screenType;
    bool clearStack;
};

class UIFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        Events().clear();
        app::UIRegistration::RegisterAll();
        tables = std::make_shared<MemoryTables>();
        app::TableManager::Instance().SetAssetSource(tables);
        SetRows({});
        boot = engine::GameObject::Create("GameBoot");
        engine::GameObject::DontDestroyOnLoad(boot);
        hud = engine::GameObject::Create("HUDRoot");
        hud->transform()->SetParent(boot->transform(), false);
        hud3d = engine::GameObject::Create("HUD3DRoot");
        hud3d->transform()->SetParent(boot->transform(), false);
        app::UIManager::Instance().InitManager(hud, hud3d);
    }
    void TearDown() override {
        platform::StateRegistry::ResetAll();
        Events().clear();
    }

    static app::UIManager& ui() { return app::UIManager::Instance(); }

    // The screen table's rows (replacing earlier ones).
    void SetRows(const std::vector<ScreenRow>& rows) {
        ExcelToProtobuf::Table_Ui t;
        for (const auto& r : rows) {
            auto& row = (*t.mutable_data())[r.name];
            row.set_id(r.name);
            row.set_screen_type(r.screenType);
            row.set_clear_stack(r.clearStack);
        }
        tables->assets["Table_Ui"] = t.SerializeAsString();
        app::TableManager::Instance().ReleaseTable<ExcelToProtobuf::Table_Ui>();
    }

    // Adds assets to the pack (bundle "ui"): a template's JSON, or any kind with its bytes. Takes
    // effect at the next UsePack().
    void AddTemplate(const std::string& name, const std::string& json) { assets[name] = {"prefab", json}; }
    void AddAsset(const std::string& name, const std::string& kind, const std::string& bytes) {
        assets[name] = {kind, bytes};
    }
    // A template whose root carries a panel binding (and the given children, as JSON node texts).
    void AddScreen(const std::string& name, const std::string& children = "") {
        AddTemplate(name, R"({"name": ")" + name +
                              R"(", "components": [{"type": "UIPanelBinding"}], "children": [)" + children + "]}");
    }
    // Writes the pack and hands it to ResourceManager (its caches start empty).
    void UsePack() {
        std::vector<engine::AssetEntry> entries;
        msg::client::AssetBundleDepends manifest;
        for (const auto& [name, a] : assets) {
            const std::string rel = "ui/" + name + ".asset";
            dir.Write(rel, a.bytes);
            entries.push_back({"ui", name, a.kind, rel});
            (*manifest.mutable_assetinabs())[name] = "ui";
        }
        auto index = engine::AssetIndex::FromEntries(dir.path(), std::move(entries));
        engine::LogCapture quiet;  // the test pack has no text settings or animation data
        app::ResourceManager::Instance().InitWith(manifest,
                                                  std::make_shared<engine::AssetPackRequest>("asset_base", index));
    }

    // Registers the recording screen class under each name.
    static void RegisterScreens(const std::vector<std::string>& names) {
        for (const auto& n : names) app::UIClassRegistry::Instance().Register<RecordingScreen>(n);
    }

    static void Step(int frames = 1) { engine::FrameLoop::Instance().StepFrames(frames); }

    static std::shared_ptr<RecordingScreen> Screen(const std::shared_ptr<engine::GameObject>& go) {
        return go ? go->GetComponent<RecordingScreen>() : nullptr;
    }

    struct Asset {
        std::string kind;
        std::string bytes;
    };

    enginetest::TempDir dir;
    std::map<std::string, Asset> assets;
    std::shared_ptr<MemoryTables> tables;
    std::shared_ptr<engine::GameObject> boot;
    std::shared_ptr<engine::GameObject> hud;
    std::shared_ptr<engine::GameObject> hud3d;
};

}  // namespace uitest
