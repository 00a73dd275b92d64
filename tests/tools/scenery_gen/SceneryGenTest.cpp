/*
 * Runs the scenery_gen program as a separate process on small JSON descriptions and checks its
 * exit code, its error text and the protobuf file it writes. Generate stores the input, runs the
 * program through the shell and returns an Outcome, while Out names the file a successful run
 * leaves behind. The input, output and error files have fixed names in one folder per test, so
 * later runs in a test meet what earlier ones left there. Accepted input is parsed back as
 * TheWorldObjects; refused input must exit with 1 and give its reason on stderr.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tables/data/client.pb.h"
#include "tests/engine/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Outcome {
    // Stays -1 when the shell could not be started or was ended by a signal, so such a run matches
    // neither the 0 nor the 1 that the tests expect.
    int exitCode = -1;
    std::string err;
};

// scenery_gen on `description`, writing out.bytes in the test's folder.
class SceneryGenTest : public ::testing::Test {
protected:
    Outcome Generate(const std::string& description) const {
        dir.Write("in.json", description);
        // Without CLIENT_BUILD_DIR the program is looked up relative to the working directory.
        const char* build = std::getenv("CLIENT_BUILD_DIR");
        const fs::path program = fs::path(build ? build : ".") / "tools/scenery_gen/scenery_gen";
        const std::string command = "'" + program.string() + "' '" + (dir.path() / "in.json").string() + "' '" +
                                    Out().string() + "' 2> '" + (dir.path() / "err.txt").string() + "'";
        Outcome run;
        const int status = std::system(command.c_str());
        if (status != -1 && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        run.err = Read(dir.path() / "err.txt");
        return run;
    }
    fs::path Out() const { return dir.path() / "out.bytes"; }

    enginetest::TempDir dir;
};

std::string Scenery(const std::string& assetFields) {
    return R"({"kind": "scenery", "assets": [{"template": "T", )" + assetFields + R"(, "instances": [{"at": [1, 0, 1]}]}]})";
}

TEST_F(SceneryGenTest, WritesWhatItIsGivenWithinTheFieldsRanges) {
    // Both integers sit on an edge: 113 passes here while 114 is refused below, and -2147483648 is
    // the lowest int32.
    const Outcome run = Generate(Scenery(R"("maxCount": 113, "castShadow": -2147483648, "diameter": 6.5)"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    msg::client::TheWorldObjects world;
    ASSERT_TRUE(world.ParseFromString(Read(Out())));
    ASSERT_EQ(world.assets_size(), 1);
    EXPECT_EQ(world.assets(0).maxcount(), 113);
    EXPECT_EQ(world.assets(0).castshadow(), -2147483648);
    EXPECT_EQ(world.assets(0).diameter(), 6.5f);
}

TEST_F(SceneryGenTest, RefusesNumbersItsFieldsCannotHoldInsteadOfCuttingThem) {
    struct Case {
        std::string description;
        std::string says;
    };
    // Cut to 32 bits, 4294967301 would turn into 5, 4294967296 into 0 and 18446744073709551615
    // into -1, which all look like ordinary values in the output.
    const Case cases[] = {
        {Scenery(R"("maxCount": 4294967301)"), "maxCount 4294967301 is out of range"},
        {Scenery(R"("maxCount": 114)"), "maxCount 114 is out of range"},
        {Scenery(R"("maxCount": 2.5)"), "maxCount must be a whole number"},
        {Scenery(R"("castShadow": 2147483648)"), "castShadow 2147483648 is out of range"},
        {Scenery(R"("receiveShadow": 18446744073709551615)"), "receiveShadow 18446744073709551615 is out of range"},
        {Scenery(R"("diameter": 1e300)"), "out of range for a float"},
        {R"({"kind": "scenery", "assets": [], "colliders": [{"type": -2147483649, "at": [0, 0, 0]}]})",
         "type -2147483649 is out of range"},
        {R"({"kind": "areablock", "regions": [{"id": 4294967296, "cells": []}]})", "id 4294967296 is out of range"},
        {R"({"kind": "areablock", "regions": [{"id": 1, "cells": [[0, 0, 4294967296, 0]]}]})", "out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        // The folder serves the whole loop, so a file left by one case would fail the next.
        fs::remove(Out());
        const Outcome run = Generate(c.description);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(Out()));
    }
}

TEST_F(SceneryGenTest, RefusesADeeplyNestedDescriptionWithoutOverflowingItsStack) {
    // A parser that recurses once per bracket would need 100000 nested calls here. A crash would
    // not exit with 1, so the checks below tell a refusal from a crash.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const std::string& description :
         {Scenery(R"("instances": )" + deep), R"({"kind": "scenery", "assets": )" + deep + "}"}) {
        const Outcome run = Generate(description);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("nested deeper than 32 levels"), std::string::npos) << run.err.substr(0, 300);
    }
}

}  // namespace
