/*
 * Checks how AtomicFile reads, replaces and cleans up files, using real files, links and locks in
 * a temporary folder. The first test covers the status Read gives for each kind of thing at a
 * path. The second covers the naming rule for temporary files, which RemoveStale, Replace and
 * IsTemporaryOf must share: a file is cleared only if its name has the exact form and no writer
 * holds its lock.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/AtomicFile.h"
#include "tests/engine/NonRegularFiles.h"
#include "tests/engine/TempDir.h"

using engine::AtomicFile;
using enginetest::TempDir;
namespace fs = std::filesystem;

namespace {

// Whatever sits at the name, the read comes back at once, and only a plain file is read.
TEST(AtomicFileTest, ReadRefusesWhatIsNoPlainFileWithoutReadingIt) {
    using Status = AtomicFile::ReadStatus;
    TempDir dir;
    for (const auto& special : enginetest::SpecialFiles()) {
        for (const bool follow : {true, false}) {
            SCOPED_TRACE(std::string(special.name) + (follow ? " followed" : " not followed"));
            const fs::path at = dir.path() / (std::string(follow ? "f-" : "n-") + "prefs.json");
            // Each kind is laid at the same name as the one before it, so the old one has to go
            // first.
            fs::remove_all(at);
            // A kind that could not be laid here is skipped, not counted as a failure.
            if (!special.lay(at)) continue;
            // Status and text start with wrong values on purpose, so a Read that returns without
            // setting them fails the checks.
            Status status = Status::Ok;
            std::string out = "stale";
            std::string why;
            // An ordinary open can block, as on a FIFO with no writer, so the call is checked for
            // returning in time as well as for its result.
            EXPECT_TRUE(enginetest::ReturnsPromptly(at, [&] { status = AtomicFile::Read(at, 1024, out, &why, follow); }));
            EXPECT_EQ(status, Status::NotRegular);
            EXPECT_TRUE(out.empty());
            EXPECT_TRUE(why.starts_with("is a")) << why;
        }
    }

    const fs::path plain = dir.path() / "plain";
    dir.Write("plain", "abc");
    const fs::path link = dir.path() / "link";
    fs::create_symlink(plain, link);
    const fs::path big = dir.path() / "big";
    dir.Write("big", "x");
    // Grows the one-byte file to 2048 bytes, twice the limit of 1024 passed to Read.
    fs::resize_file(big, 2048);
    // A path below a plain file is Failed, not Missing: something is there, but it can't be a
    // folder. The same link gives Ok or NotRegular depending only on the follow flag.
    const struct {
        const char* name;
        fs::path path;
        bool follow;
        Status status;
        std::string bytes;
    } cases[] = {
        {"plain", plain, false, Status::Ok, "abc"},
        {"link to a plain file", link, true, Status::Ok, "abc"},
        {"link not followed", link, false, Status::NotRegular, ""},
        {"missing", dir.path() / "none", true, Status::Missing, ""},
        {"past the limit", big, true, Status::TooLarge, ""},
        {"below a file", plain / "x", true, Status::Failed, ""},
    };
    for (const auto& c : cases) {
        std::string out;
        std::string why;
        EXPECT_EQ(AtomicFile::Read(c.path, 1024, out, &why, c.follow), c.status) << c.name;
        if (c.status == Status::Ok) {
            EXPECT_EQ(out, c.bytes) << c.name;
        }
        if (c.status == Status::TooLarge) {
            EXPECT_EQ(why, "holds 2048 bytes, over the limit of 1024");
        }
    }
}

// Clearing a dead writer's leftovers takes only files of the writer's own name: a user's copies
// beside the file, whatever they are called, stay; a live writer's file stays too.
TEST(AtomicFileTest, OnlyTheWritersOwnDeadTemporariesAreRemoved) {
    TempDir dir;
    const fs::path target = dir.path() / "prefs.json";
    ASSERT_TRUE(AtomicFile::Replace(target, "{}"));
    // The form is a dot, the file's name, ".tmp-" and exactly six letters or digits.
    const std::vector<std::string> dead = {".prefs.json.tmp-a1B2c3", ".prefs.json.tmp-ZZZZZZ"};
    // Each name breaks the form somewhere: no leading dot, a suffix of seven or three characters,
    // a dot within the suffix, or another file's name.
    const std::vector<std::string> kept = {
        "prefs.json.backup", "prefs.json.abcdef", "prefs.json.a1B2c3", "prefs.json.tmp",
        ".prefs.json.tmp-abcdefg", ".prefs.json.tmp-abc", ".prefs.json.tmp-ab.cde", ".other.json.tmp-abcdef",
        "prefs.json.tmp-abcdef"};
    for (const auto& name : dead) dir.Write(name, "half a file");
    for (const auto& name : kept) dir.Write(name, "the user's");
    const std::string live = ".prefs.json.tmp-L1v3ab";
    dir.Write(live, "being written");
    // A flock lock belongs to this open file, so an attempt through another open conflicts with it
    // even inside one process. That lets the test stand in for a live writer.
    const int held = ::open((dir.path() / live).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    // Two files are removed; the locked one has a matching name but is neither removed nor
    // counted.
    EXPECT_EQ(AtomicFile::RemoveStale(target), dead.size());
    for (const auto& name : dead) EXPECT_FALSE(fs::exists(dir.path() / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
    EXPECT_TRUE(fs::exists(dir.path() / live));
    ::close(held);

    // A write leaves no temporary behind, and its temporaries are of the form cleared above.
    ASSERT_TRUE(AtomicFile::Replace(target, "{\"a\":1}"));
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        ++files;
        (void)entry;
    }
    // The target, the nine kept files and the formerly locked one make 11. That last file is still
    // there although its lock is gone, so Replace does not clear old temporaries itself.
    EXPECT_EQ(files, 1 + kept.size() + 1);
    // A write that fails at its rename names its temporary file.
    dir.Write("busy/inside", "x");
    // The target is a folder with a file in it, so renaming a plain file onto it must fail after
    // the temporary has been made.
    std::string error;
    ASSERT_FALSE(AtomicFile::Replace(dir.path() / "busy", "x", &error));
    // Cuts out the text between the first space and the first ": ", which holds the temporary's
    // path, then keeps its last part.
    const auto from = error.find(' ') + 1;
    const std::string temp = fs::path(error.substr(from, error.find(": ") - from)).filename().string();
    EXPECT_TRUE(AtomicFile::IsTemporaryOf(temp, "busy")) << error;
    // The failed write must also have removed the temporary it names.
    EXPECT_FALSE(fs::exists(dir.path() / temp));
}

}  // namespace
