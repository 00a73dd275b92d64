/*
 * Checks the names used by the shipped game against its content and holds the misses against a
 * list kept in the source tree, in both directions. The test makes the program's registrations,
 * loads the content, gives it lookups into two registries and adds the names declared in code.
 * Check runs last, on the finished Content. Each miss becomes one line of text, and the comparison
 * with the list works on those lines.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "app/ui/UIClassRegistry.h"
#include "client/Composition.h"
#include "features/cityservices/BtnUnlockInstance.h"
#include "features/tasks/GotoInstance.h"
#include "platform/engine/ComponentRegistry.h"
#include "tests/content/ContentCheck.h"
#include "tests/support/BuiltPack.h"
#include "client/runs/support/ExpectedMisses.h"

namespace {

using contentcheck::Content;

// The rows and scenes the code names by id beside the code that uses them.
void AddDeclaredNames(Content& c) {
    // The ids come from the class's own array, so an id added to kButtons is checked without an
    // edit here.
    for (std::int32_t id : features::cityservices::BtnUnlockInstance::kButtons) {
        c.codeRows.push_back({"Table_Guide_button_path", id, "features/cityservices/BtnUnlockInstance.h"});
    }
    for (const auto& chain : features::GotoInstance::kScreenChains) {
        for (std::int32_t id : chain.buttons) {
            c.codeRows.push_back({"Table_Guide_button_path", id, "features/tasks/GotoInstance.h"});
        }
    }
    // The map's and the arena's crowds, markers and touch picking project through the main camera;
    // both modules find these roots of their scenes by name.
    c.sceneNeeds.push_back({"TheWorld", "world/map/WorldMapModule.cpp",
                            {"MovableObject", "CameraManager", "Environment", "Environment/Terrain", "Environment/Road"}});
    c.sceneNeeds.push_back({"Arena", "arena/battle/ArenaModule.cpp", {"MovableObject", "CameraManager", "Environment"}});
}

// The shipped game: the built pack, the sources, and the registrations the program makes.
TEST(ContentCheck, EveryNameTheShippedGameUsesResolves) {
    const auto build = testsupport::BuildDir();
    // Must stop the test, not just record a failure: *build is dereferenced below.
    ASSERT_TRUE(build) << "run through ctest (CLIENT_BUILD_DIR names the build tree)";
    client::Compose();

    Content content = contentcheck::LoadBuilt(CLIENT_SOURCE_DIR, *build);
    content.componentRegistered = [](const std::string& type) { return engine::ComponentRegistry::Instance().Contains(type); };
    content.uiClassRegistered = [](const std::string& name) { return app::UIClassRegistry::Instance().Contains(name); };
    AddDeclaredNames(content);
    // The streamed message is evaluated only on failure, so front() never runs on an empty list.
    EXPECT_TRUE(content.errors.empty()) << content.errors.front();
    // A load that came back nearly empty would leave little to check, so the sizes need a floor
    // before the misses mean anything.
    EXPECT_GT(content.templates.size(), 50u);
    EXPECT_GT(content.tables.size(), 50u);
    EXPECT_GT(content.code.size(), 100u);

    std::vector<std::string> found;
    for (const auto& miss : contentcheck::Check(content)) {
        std::printf("miss: %s\n", miss.Line().c_str());
        found.push_back(miss.Line());
    }
    const auto listFile = std::filesystem::path(CLIENT_SOURCE_DIR) / "tests/content/expected_misses.txt";
    std::string error;
    const auto expected = client::ExpectedMisses::Read(listFile, &error);
    ASSERT_TRUE(expected) << listFile << ": " << error;
    EXPECT_EQ(expected->Dropped(), 0u);
    // The predicate picks the listed lines that may be stale. With A found and A, B and a tour
    // line listed, only B is stale.
    const auto diff = expected->Compare(found, [](std::string_view line) { return !client::ExpectedMisses::IsTourLine(line); });
    for (const auto& line : diff.unexpected) std::printf("unexpected miss: %s\n", line.c_str());
    for (const auto& line : diff.stale) std::printf("stale expected miss: %s\n", line.c_str());
    std::printf("content check: %zu misses, %zu expected, %zu unexpected, %zu stale\n", found.size(),
                expected->Lines().size(), diff.unexpected.size(), diff.stale.size());
    EXPECT_TRUE(diff.unexpected.empty()) << "a miss not in " << listFile << " (see the lines above)";
    EXPECT_TRUE(diff.stale.empty()) << "a line of " << listFile << " no longer occurs: delete it";
}

}  // namespace
