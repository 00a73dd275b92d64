/*
 * Prepares a test that drives the application core with recorders in place of the network and the
 * tip layer. SetUp builds on the screen fixture, installs the two recorders and adds a frame hook
 * that updates the timers. A test then feeds input through the row helpers, UseScenes and
 * `server`, and reads the outcome from `server`, `tipRoot` and `events`. The row helpers end in
 * AddRow, which writes to the table source made by the base SetUp, so rows can be added only once
 * that has run.
 */
#pragma once

// A fixture for tests of the application core above the screen framework: the screen fixture's
// pack, tables and interface roots, plus the bus-level server, a recording tip layer, config rows
// written in the test, scenes made from JSON text and a log of bus events.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/state/TipRootHook.h"
#include "app/tables/TableManager.h"
#include "app/time/TimeInstance.h"
#include "core/EventManager.h"
#include "core/MyEventAction.h"
#include "nlohmann/json.hpp"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/SceneManager.h"
#include "tables/city/Kingdom.pb.h"
#include "tables/city/Player_level.pb.h"
#include "tables/system/Const.pb.h"
#include "tables/system/Language.pb.h"
#include "tables/system/Localen.pb.h"
#include "tables/system/Switch.pb.h"
#include "tables/system/Tips.pb.h"
#include "tests/support/BusServer.h"
#include "tests/support/RecordingTipRoot.h"
#include "tests/support/ui/UITestFixture.h"
#include "tests/tables/TableBytes.h"

namespace testsupport {

class AppFixture : public uitest::UIFixture {
protected:
    // The base comes first because it resets the registered state and creates `tables`; the hooks
    // below are installed after that reset.
    void SetUp() override {
        uitest::UIFixture::SetUp();
        server = std::make_unique<BusServer>();
        tipRoot = std::make_shared<RecordingTipRoot>();
        app::TipRootHook::Install(tipRoot);
        app::TableManager::LanguageChange(1);
        // The timers run once per frame, as the boot object's frame work runs them.
        engine::FrameLoop::Instance().AddHook(engine::FramePhase::Input, [] { app::TimeInstance::Instance().Update(); });
    }
    // Destroying the server takes its capture hook off MessageSender before the base resets the
    // registered state. `server` is null from here on.
    void TearDown() override {
        server.reset();
        uitest::UIFixture::TearDown();
    }

    // --- config rows (English texts; each call adds one row) ---
    void AddText(const std::string& key, const std::string& text) {
        ExcelToProtobuf::Localen row;
        row.set_id(key);
        row.set_en(text);
        AddRow("Table_Localen", tables_test::Entry(key, row));
    }
    void AddTip(std::int32_t id, const std::string& key, std::int32_t type = 1) {
        ExcelToProtobuf::Tips row;
        row.set_id(id);
        row.set_key(key);
        row.set_type(type);
        AddRow("Table_Tips", tables_test::Entry(id, row));
    }
    void AddKingdom(std::int32_t id, const std::string& nameKey) {
        ExcelToProtobuf::Kingdom row;
        row.set_id(id);
        row.set_name(nameKey);
        AddRow("Table_Kingdom", tables_test::Entry(id, row));
    }
    void AddLevel(std::int32_t level, std::int32_t exp, std::int32_t equipLevel) {
        ExcelToProtobuf::Player_level row;
        row.set_id(level);
        row.set_exp(exp);
        row.set_equip_level(equipLevel);
        AddRow("Table_Player_level", tables_test::Entry(level, row));
    }
    // One key serves as the row's id, its key field and its map key.
    void AddLanguage(const std::string& key, std::int32_t charSpace) {
        ExcelToProtobuf::Language row;
        row.set_id(key);
        row.set_key(key);
        row.set_char_space(charSpace);
        AddRow("Table_Language", tables_test::Entry(key, row));
    }
    void AddConst(std::int32_t id, const std::string& key, float value) {
        ExcelToProtobuf::Const row;
        row.set_id(id);
        row.set_key(key);
        row.set_float_value(value);
        AddRow("Table_Const", tables_test::Entry(id, row));
    }
    void AddSwitch(std::int32_t id, const std::string& key, bool dev, bool online) {
        ExcelToProtobuf::Switch row;
        row.set_id(id);
        row.set_key(key);
        row.set_dev(dev);
        row.set_online(online);
        AddRow("Table_Switch", tables_test::Entry(id, row));
    }
    // A protobuf parser reads messages joined end to end as one merged message, so appending an
    // entry adds a row without decoding the earlier ones. AddKingdom for ids 1 and 2 leaves one
    // asset holding two entries; for a repeated map key the later entry wins.
    void AddRow(const std::string& table, const std::string& entryBytes) {
        tables->assets[table] += entryBytes;
        // Without the release, a table loaded before this call could stay in use without the new
        // row.
        app::TableManager::Instance().ReleaseTable(table);
    }

    // --- scenes: name -> scene template text ({"roots": [...]}) ---
    void UseScenes(const std::map<std::string, std::string>& scenes) {
        // Parsing ends before the source is set, so malformed text throws here and leaves the
        // earlier source in place. The closure shares ownership of the map, which therefore
        // outlives this call; an unknown name gives null.
        auto parsed = std::make_shared<std::map<std::string, std::shared_ptr<const nlohmann::json>>>();
        for (const auto& [name, text] : scenes) {
            (*parsed)[name] = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
        }
        engine::SceneManager::Instance().SetSceneSource(
            [parsed](const std::string& name) -> std::shared_ptr<const nlohmann::json> {
                auto found = parsed->find(name);
                return found == parsed->end() ? nullptr : found->second;
            });
    }

    // --- bus events without arguments, written to `events` as their ids ---
    void Listen(std::int32_t id) {
        // The closure writes into this fixture, so it must not run once the fixture is gone. After
        // Listen(30001), server->Event(30001) appends "30001".
        core::EventManager::Instance().Subscribe(
            id, core::MyEventAction<>::FromClosure([this, id] { events.push_back(std::to_string(id)); }, this));
    }

    std::unique_ptr<BusServer> server;
    std::shared_ptr<RecordingTipRoot> tipRoot;
    std::vector<std::string> events;
};

}  // namespace testsupport
