/*
 * Runs the built client program as a child process in throwaway folders and judges it by its exit
 * code and by what it wrote to its two output streams. A test makes a folder object, checks that
 * it is ready, may damage a file in it, and then starts the program, which blocks until it ends.
 * The output comes back as strings, since the folder's destructor deletes the files. One folder
 * type links to the build's pack as a whole; the other has pack entries of its own to damage.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/BuiltPack.h"

namespace {

namespace fs = std::filesystem;

// Reads the file byte for byte. A file that cannot be opened gives an empty string, so missing
// output shows up as a failed search for text rather than as an error here.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A folder holding the client program with the built pack beside it, whose built-in manifest a
// test may replace. It lives in the build tree, so that the program can be a hard link.
class ProgramFolder {
public:
    explicit ProgramFolder(const fs::path& build) : build_(build) {
        // mkdtemp writes the chosen name over the six X characters in place, so it needs this
        // writable string. If it fails, path_ stays empty, and both Ready and the destructor go by
        // that.
        std::string tmpl = (build / "client-run-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) return;
        path_ = tmpl;
        std::error_code ec;
        fs::create_hard_link(build / "client/client", path_ / "client", ec);
        if (ec) fs::copy_file(build / "client/client", path_ / "client", ec);
        // The pack is the build's own, seen through a link: a write under asset_base would change
        // the build. Removing the folder deletes the link, not what it points to.
        fs::create_directory_symlink(build / "asset_base", path_ / "asset_base", ec);
        // A real copy, because WriteManifest truncates a file of this folder in place.
        fs::copy(build / "builtin", path_ / "builtin", fs::copy_options::recursive, ec);
    }
    ~ProgramFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    // The empty check comes first: with an empty path_ the file test would look for "client" in
    // the current working directory.
    bool Ready() const { return !path_.empty() && fs::is_regular_file(path_ / "client"); }
    void WriteManifest(const std::string& bytes) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a Start can read the file.
        std::ofstream(path_ / "builtin/ABDepend.bytes", std::ios::binary | std::ios::trunc) << bytes;
    }

    struct Run {
        // Stays -1 if the command could not be run or did not exit normally, so that such a run
        // matches neither 0 nor 1.
        int exitCode = -1;
        std::string out;
        std::string err;
    };
    // Runs the program through the shell and waits for it. The paths stand in single quotes, so
    // blanks in them are kept; frames goes in as it is and must be a plain number. The shell
    // empties both output files first, so a second Start does not see the output of the one
    // before.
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
        // The step number and the step count are part of the expected text, so adding, removing or
        // moving a start-up step can mean changing this line.
        EXPECT_NE(run.err.find("client: start-up failed at step 5 of 22 (asset manager): the built-in resource "
                               "ABDepend cannot be parsed"),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("Start of GameBoot: "), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("screen opened"), std::string::npos) << run.out;
    }
}

// The client program in a fresh folder of the system's temporary folder, beside a copy of the
// built pack (hard links where the disk allows, so a damaged file is replaced, never written
// through into the build's pack) that a test may damage.
class DamagedPackFolder {
public:
    explicit DamagedPackFolder(const fs::path& build) {
        std::string tmpl = (fs::temp_directory_path() / "client-pack-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) return;
        path_ = tmpl;
        std::error_code ec;
        fs::create_hard_link(build / "client/client", path_ / "client", ec);
        if (ec) fs::copy_file(build / "client/client", path_ / "client", ec);
        // With these options the folders are made anew and only the files are linked, so a file
        // can be removed here without touching the build's folders.
        fs::copy(build / "asset_base", path_ / "asset_base", fs::copy_options::recursive | fs::copy_options::create_hard_links, ec);
        if (ec) fs::copy(build / "asset_base", path_ / "asset_base", fs::copy_options::recursive, ec);
        fs::copy(build / "builtin", path_ / "builtin", fs::copy_options::recursive, ec);
        // The calls above overwrite ec, so here it tells only how the last copy went; the program
        // and the pack's index are looked for by name.
        ready_ = !ec && fs::is_regular_file(path_ / "client") && fs::is_regular_file(path_ / "asset_base/pack_index.txt");
    }
    ~DamagedPackFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    DamagedPackFolder(const DamagedPackFolder&) = delete;
    DamagedPackFolder& operator=(const DamagedPackFolder&) = delete;

    bool Ready() const { return ready_; }
    const fs::path& path() const { return path_; }
    std::string PackFile(const std::string& inPack) const { return ReadFile(path_ / "asset_base" / inPack); }
    // Replaces a file of the pack: the link is removed first, so the build's own file stays whole.
    void ReplacePackFile(const std::string& inPack, const std::string& bytes) const {
        const auto file = path_ / "asset_base" / inPack;
        fs::remove(file);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    // A file of the given size that holds no data (sparse).
    void SizePackFile(const std::string& inPack, std::uintmax_t size) const {
        // The file is replaced by an empty one before it grows: resizing the linked file would
        // resize the build's own. The added bytes read as zeros.
        ReplacePackFile(inPack, "");
        fs::resize_file(path_ / "asset_base" / inPack, size);
    }

    // Follows the same rules as ProgramFolder::Start, whose Run type it shares, so a change to the
    // command line belongs in both.
    ProgramFolder::Run Start(const std::string& frames) const {
        const std::string command = "'" + (path_ / "client").string() + "' --frames " + frames + " --data-dir '" +
                                    (path_ / "user_data").string() + "' > '" + (path_ / "out.txt").string() +
                                    "' 2> '" + (path_ / "err.txt").string() + "'";
        ProgramFolder::Run run;
        const int status = std::system(command.c_str());
        if (status != -1 && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        run.out = ReadFile(path_ / "out.txt");
        run.err = ReadFile(path_ / "err.txt");
        return run;
    }

private:
    fs::path path_;
    bool ready_ = false;
};

// Each piece of the pack the start-up cannot do without, damaged: the program ends on its own,
// long before the frame count, with one line naming the failed step and its cause, and code 1.
TEST(ClientProgramTest, ADamagedPieceOfThePackFailsTheStartUpWithItsStepAndCause) {
    const auto build = testsupport::BuildDir();
    ASSERT_TRUE(build);
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture; what they need
        // comes through the folder.
        void (*damage)(const DamagedPackFolder& folder);
        const char* line;  // what the failure line names
    };
    const Case cases[] = {
        {"index cut", [](const DamagedPackFolder& f) {
             const std::string index = f.PackFile("pack_index.txt");
             f.ReplacePackFile("pack_index.txt", index.substr(0, index.size() / 3));
         }, "first scene: the scene GameStartScene"},
        {"index of random bytes", [](const DamagedPackFolder& f) {
             std::string bytes(4096, '\0');
             // The bytes follow from their position, so each run gets the same damage: byte 0 is
             // 0, and byte 1 is 2654435761 >> 13 = 324027, whose low eight bits are 187.
             for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
             f.ReplacePackFile("pack_index.txt", bytes);
         }, "first scene: the scene GameStartScene"},
        {"empty index", [](const DamagedPackFolder& f) { f.ReplacePackFile("pack_index.txt", ""); },
         "first scene: the scene GameStartScene"},
        {"index of 300 MB", [](const DamagedPackFolder& f) { f.SizePackFile("pack_index.txt", 300u << 20); },
         "first scene: the scene GameStartScene"},
        {"login scene", [](const DamagedPackFolder& f) { f.ReplacePackFile("scenes/LoginScene.scene.json", "{ not json"); },
         "(asset manager): the scene LoginScene"},
        {"login screen template", [](const DamagedPackFolder& f) { f.ReplacePackFile("screens/UILogin.json", "{ not json"); },
         "(asset manager): the template UILogin"},
        {"screen table", [](const DamagedPackFolder& f) { f.ReplacePackFile("tables/Table_Ui.bytes", "\xff\xff\xff\xff"); },
         "(asset manager): Table Table_Ui"},
        {"English texts", [](const DamagedPackFolder& f) { f.ReplacePackFile("tables/Table_Localen.bytes", "\xff\xff\xff\xff"); },
         "(asset manager): Table Table_Localen"},
        {"constants", [](const DamagedPackFolder& f) {
             const std::string table = f.PackFile("tables/Table_Const.bytes");
             f.ReplacePackFile("tables/Table_Const.bytes", table.substr(0, table.size() / 2) + "\xff\xff\xff");
         }, "(asset manager): Table Table_Const"},
        // An empty file decodes as a table without rows: each is damaged all the same.
        {"empty English texts", [](const DamagedPackFolder& f) { f.ReplacePackFile("tables/Table_Localen.bytes", ""); },
         "(asset manager): Table Table_Localen has no rows"},
        {"empty Chinese texts", [](const DamagedPackFolder& f) { f.ReplacePackFile("tables/Table_Localzh.bytes", ""); },
         "(asset manager): Table Table_Localzh has no rows"},
        {"empty French texts", [](const DamagedPackFolder& f) { f.ReplacePackFile("tables/Table_Localfr.bytes", ""); },
         "(asset manager): Table Table_Localfr has no rows"},
        {"empty German texts", [](const DamagedPackFolder& f) { f.ReplacePackFile("tables/Table_Localde.bytes", ""); },
         "(asset manager): Table Table_Localde has no rows"},
        {"empty screen table", [](const DamagedPackFolder& f) { f.ReplacePackFile("tables/Table_Ui.bytes", ""); },
         "(asset manager): Table Table_Ui has no rows"},
        {"empty constants", [](const DamagedPackFolder& f) { f.ReplacePackFile("tables/Table_Const.bytes", ""); },
         "(asset manager): Table Table_Const has no rows"},
        // What the world map opens and reads on every entry, long before the sign-in reaches it.
        {"index cut at 90 %", [](const DamagedPackFolder& f) {
             const std::string index = f.PackFile("pack_index.txt");
             // Multiplying before dividing loses less to rounding: 1005 bytes give 904, where
             // dividing first would give 900. The template named below depends on what this cut
             // drops, so a reordered index can change it.
             f.ReplacePackFile("pack_index.txt", index.substr(0, index.size() * 9 / 10));
         }, "(asset manager): the template UIMapWidgets is missing or damaged"},
        {"HUD template cut to 23 bytes", [](const DamagedPackFolder& f) {
             f.ReplacePackFile("screens/UIMain.json", f.PackFile("screens/UIMain.json").substr(0, 23));
         }, "(asset manager): the template UIMain"},
        {"world map scene", [](const DamagedPackFolder& f) { f.ReplacePackFile("scenes/TheWorld.scene.json", "[]"); },
         "(asset manager): the scene TheWorld"},
        {"index without the world bundle", [](const DamagedPackFolder& f) {
             std::string kept;
             const std::string index = f.PackFile("pack_index.txt");
             // Copies the index line by line without those that start with "world|"; the bar keeps
             // a longer name such as "world2" in. For the lines a|1, world|2 and b|3 with no final
             // line break, at is 0, 4 and 12, then 16, which is past the size of 15 and ends the
             // loop.
             for (std::size_t at = 0; at < index.size();) {
                 // The last line may lack a line break; find then gives npos, and the size takes
                 // its place. Without that, end + 1 would wrap round to 0 and the loop would start
                 // over forever.
                 const std::size_t end = std::min(index.find('\n', at), index.size());
                 if (index.compare(at, 6, "world|") != 0) kept += index.substr(at, end - at) + "\n";
                 at = end + 1;
             }
             f.ReplacePackFile("pack_index.txt", kept);
         }, "(asset manager): the bundle world of the asset WorldObjs is not in the pack"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so no damage carries over to the next.
        DamagedPackFolder folder(*build);
        ASSERT_TRUE(folder.Ready());
        c.damage(folder);
        // Far more frames than the boot needs: the program must end on the failure, not on the count.
        const auto run = folder.Start("600");
        EXPECT_EQ(run.exitCode, 1) << run.err;
        const auto at = run.err.find("client: start-up failed at ");
        ASSERT_NE(at, std::string::npos) << run.err;
        // The cause is looked for in this one line, so a mention elsewhere in the error output
        // does not count. If no line break follows, the length is huge and substr stops at the end
        // of the text.
        const std::string line = run.err.substr(at, run.err.find('\n', at) - at);
        EXPECT_NE(line.find(c.line), std::string::npos) << line;
        EXPECT_EQ(run.out.find("screen opened"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("client: stopped after a failed start-up"), std::string::npos) << run.out;
    }
}

}  // namespace
