#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/BuiltPack.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A folder holding the client program with the built pack beside it, whose built-in manifest a
// test may replace. It lives in the build tree, so that the program can be a hard link.
class ProgramFolder {
public:
    explicit ProgramFolder(const fs::path& build) : build_(build) {
        std::string tmpl = (build / "client-run-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) return;
        path_ = tmpl;
        std::error_code ec;
        fs::create_hard_link(build / "client/client", path_ / "client", ec);
        if (ec) fs::copy_file(build / "client/client", path_ / "client", ec);
        fs::create_directory_symlink(build / "asset_base", path_ / "asset_base", ec);
        fs::copy(build / "builtin", path_ / "builtin", fs::copy_options::recursive, ec);
    }
    ~ProgramFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    bool Ready() const { return !path_.empty() && fs::is_regular_file(path_ / "client"); }
    void WriteManifest(const std::string& bytes) const {
        std::ofstream(path_ / "builtin/ABDepend.bytes", std::ios::binary | std::ios::trunc) << bytes;
    }

    struct Run {
        int exitCode = -1;
        std::string out;
        std::string err;
    };
    Run Start(const std::string& frames) const {
        const std::string command = "'" + (path_ / "client").string() + "' --frames " + frames + " --data-dir '" +
                                    (path_ / "user_data").string() + "' > '" + (path_ / "out.txt").string() +
                                    "' 2> '" + (path_ / "err.txt").string() + "'";
        Run run;
        const int status = std::system(command.c_str());
        if (status != -1 && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        run.out = ReadFile(path_ / "out.txt");
        run.err = ReadFile(path_ / "err.txt");
        return run;
    }

private:
    fs::path build_;
    fs::path path_;
};

TEST(ClientProgramTest, ExitCodeTellsAFailedStartUpFromAHealthyRun) {
    const auto build = testsupport::BuildDir();
    ASSERT_TRUE(build);
    {
        SCOPED_TRACE("healthy pack");
        ProgramFolder folder(*build);
        ASSERT_TRUE(folder.Ready());
        const auto run = folder.Start("60");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find("screen opened: UILogin"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("client: stopped after a clean quit"), std::string::npos) << run.out;
    }
    {
        SCOPED_TRACE("damaged manifest");
        ProgramFolder folder(*build);
        ASSERT_TRUE(folder.Ready());
        folder.WriteManifest("\xff\xff\xff");
        // Far more frames than the boot needs: the program must end on the failure, not on the count.
        const auto run = folder.Start("600");
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find("client: start-up failed at step 5 of 22 (asset manager): the built-in resource "
                               "ABDepend cannot be parsed"),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("Start of GameBoot: "), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("screen opened"), std::string::npos) << run.out;
    }
}

}  // namespace
