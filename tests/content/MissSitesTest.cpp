/*
 * Provokes content misses through the client's own loaders, tables, screens and routines, then
 * reads back what Misses counted. The fixture supplies a little good content and a few entries
 * that are incomplete on purpose, so that a call can fail in one chosen way. The counters are
 * reached through static calls and shared by all the tests here, which is why they are reset
 * around each test and again before each case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/resources/ResourceManager.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/ScreensWithoutRow.h"
#include "app/ui/UIManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Misses.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/render/Graphics.h"
#include "tables/city/City.pb.h"
#include "tests/support/AppFixture.h"

namespace {

using engine::MissKind;
using engine::Misses;

// A screen's opening routine that finds a node of its layout missing.
engine::Routine OpensWithoutItsFrame() {
    // The throw lies behind a suspension, so it happens when the frame loop resumes the routine,
    // not in the call that starts it.
    co_await engine::Wait::NextFrame();
    throw std::runtime_error("framed pop-up without Root/BG");
}

// Each site that logs a content miss also counts it, under its kind and with the name it missed.
class MissSites : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        AddText("ok", "OK");
        ExcelToProtobuf::City city;
        city.set_id(1001);
        AddRow("Table_City", tables_test::Entry(1001, city));
        // The template itself resolves; only the component type it names is unknown. Loading it
        // therefore counts a Component miss and no Asset miss.
        AddTemplate("OddPart", R"({"name": "OddPart", "components": [{"type": "NoSuchPart"}]})");
        // No Table_Ui row is added with the screen, so showing it misses the row while its
        // template can still be loaded.
        AddScreen("UINoRow");
        UsePack();
        UseScenes({{"EmptyScene", R"({"roots": []})"}});
        // Comes last, so that nothing counted while the fixture was being built reaches a test.
        Misses::Reset();
    }
    void TearDown() override {
        Misses::Reset();
        AppFixture::TearDown();
    }
};

TEST_F(MissSites, CountEveryKindWithItsName) {
    struct Case {
        const char* what;
        MissKind kind;
        // The exact text the site must record. A table row gives the table and the id, as in
        // "Table_City 99"; a stopped routine gives "routine: " and the exception's message.
        std::string name;
        std::function<void()> miss;
    };
    // The lambdas only run in the loop below, so building this array provokes no miss.
    const Case cases[] = {
        {"an asset of the pack", MissKind::Asset, "NoSuchAsset",
         [] { app::ResourceManager::Instance().LoadAssetObject("NoSuchAsset"); }},
        {"a built-in resource", MissKind::Asset, "Materials/NoSuchMaterial",
         [] { app::ResourceManager::Instance().LoadAssetObject("Materials/NoSuchMaterial", true); }},
        {"a scene", MissKind::Asset, "NoSuchScene", [] { engine::SceneManager::Instance().LoadScene("NoSuchScene"); }},
        {"a draw without mesh or material", MissKind::Draw, "Graphics.DrawMeshInstanced",
         [] { engine::Graphics::DrawMeshInstanced(nullptr, 0, nullptr, {}, 1); }},
        {"a text key", MissKind::TextKey, "no_such_key", [] { app::TableManager::Instance().GetLocalString("no_such_key"); }},
        {"a table row", MissKind::TableRow, "Table_City 99",
         [] { app::TableRows::Find<ExcelToProtobuf::Table_City>(99); }},
        {"a component type by name", MissKind::Component, "NoSuchType",
         [] { engine::GameObject::Create("holder")->AddComponent("NoSuchType"); }},
        {"a component type a template names", MissKind::Component, "NoSuchPart",
         [] { app::ResourceManager::Instance().LoadAssetObject("OddPart"); }},
        {"a screen without its Table_Ui row", MissKind::ScreenRow, "UINoRow",
         [] { app::UIManager::Instance().ShowUI("UINoRow"); }},
        {"a routine stopped by an exception", MissKind::Exception, "routine: framed pop-up without Root/BG",
         [] {
             // Starting the routine is not enough to reach its throw: the loop has to step to
             // carry it past its wait.
             engine::RoutineScheduler::Instance().Start(OpensWithoutItsFrame());
             engine::FrameLoop::Instance().Step();
             engine::FrameLoop::Instance().Step();
         }},
    };
    for (const auto& c : cases) {
        Misses::Reset();
        {
            // The capture lives only as long as the inner block, so it is gone before the
            // expectations run.
            engine::LogCapture quiet;
            c.miss();
        }
        EXPECT_EQ(Misses::Count(c.kind), 1u) << c.what;
        // Count alone would not notice a call that was also counted under a second kind; the total
        // of 1 rules that out.
        EXPECT_EQ(Misses::Total(), 1u) << c.what << ": " << Misses::Report();
        EXPECT_EQ(Misses::FirstNames(c.kind), std::vector<std::string>{c.name}) << c.what;
    }
}

// What resolves counts nothing: the same calls with names the content has.
TEST_F(MissSites, NamesThatResolveCountNothing) {
    {
        engine::LogCapture quiet;
        app::ResourceManager::Instance().LoadAssetObject("UINoRow");
        app::TableManager::Instance().GetLocalString("ok");
        app::TableRows::Find<ExcelToProtobuf::Table_City>(1001);
        engine::SceneManager::Instance().LoadScene("EmptyScene");
        // A name from the table falls back to the key itself by design; that is not a miss.
        app::TableManager::Instance().GetLocalName("plain name");
        // Nor is a screen meant to open without its row.
        app::AllowWithoutRow("UINoRow");
        // The same call counts a ScreenRow miss in the test above; the allowance has to be in
        // place before the screen is shown.
        app::UIManager::Instance().ShowUI("UINoRow");
    }
    EXPECT_EQ(Misses::Total(), 0u) << Misses::Report();
}

// A row found missing again and again (every frame, say) is logged and counted once.
TEST_F(MissSites, ARepeatedTableRowMissCountsOnce) {
    engine::LogCapture quiet;
    // Three lookups of id 99 must give 1, not 3. The first test misses the same id, so when both
    // run in one process the memory of reported rows must not outlast a test, or the count here
    // would be 0.
    for (int i = 0; i < 3; ++i) app::TableRows::Find<ExcelToProtobuf::Table_City>(99);
    EXPECT_EQ(Misses::Count(MissKind::TableRow), 1u);
}

}  // namespace
