/*
 * Pins down how a list of expected misses is parsed, compared and read from disk. Parse makes a
 * list from text in memory, while Read takes a path and gives an empty result with a reason when
 * it fails. Compare then splits the differences into what was found but not listed and what was
 * listed but not found.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "client/runs/support/ExpectedMisses.h"

namespace {

using client::ExpectedMisses;

TEST(ExpectedMisses, ReadsOneMissALineSkippingCommentsBlanksAndRepeats) {
    // Six lines go in and two remain. Trimming the spaces and the \r makes the two Tombstone lines
    // equal, so the second counts as a repeat.
    const auto list = ExpectedMisses::Parse(
        "# known misses\n\n  asset Tombstone @ arena/battle/ArenaModule.cpp  \r\n"
        "text-key ui_x @ a.cpp\nasset Tombstone @ arena/battle/ArenaModule.cpp\n#asset Gone @ b.cpp");
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"asset Tombstone @ arena/battle/ArenaModule.cpp", "text-key ui_x @ a.cpp"}));
    EXPECT_TRUE(list.Contains(" text-key ui_x @ a.cpp"));
    EXPECT_FALSE(list.Contains("asset Gone @ b.cpp"));
}

TEST(ExpectedMisses, ComparesWhatARunFoundBothWays) {
    const auto list = ExpectedMisses::Parse("a @ 1\nb @ 2\n");
    // b is on both sides and cancels out; c was found twice but is reported once; a was not found
    // and is stale.
    const auto diff = list.Compare({"b @ 2", "c @ 3", "c @ 3"});
    EXPECT_EQ(diff.unexpected, std::vector<std::string>{"c @ 3"});
    EXPECT_EQ(diff.stale, std::vector<std::string>{"a @ 1"});
    EXPECT_FALSE(diff.Clean());
    EXPECT_TRUE(list.Compare({"a @ 1", "b @ 2"}).Clean());
    EXPECT_TRUE(ExpectedMisses::Parse("").Compare({}).Clean());
}

// The tour's lines share the file; the content check neither finds them nor calls them stale.
TEST(ExpectedMisses, LinesOfAnotherCheckAreNeverStale) {
    const auto list = ExpectedMisses::Parse("asset A @ x.cpp\ntour unopened UIFoo\n");
    const auto diff = list.Compare({"asset A @ x.cpp"}, [](std::string_view l) { return !ExpectedMisses::IsTourLine(l); });
    EXPECT_TRUE(diff.Clean());
    // With the predicate turned round, the asset line is the exempt one, although this run did not
    // find it either.
    EXPECT_EQ(list.Compare({}, ExpectedMisses::IsTourLine).stale, std::vector<std::string>{"tour unopened UIFoo"});
}

TEST(ExpectedMisses, CapsWhatAnOversizedFileMakesItHold) {
    // One character over the limit. The line is dropped whole and counted, not cut short, and the
    // line after it is still read.
    std::string text(ExpectedMisses::kMaxLineLength + 1, 'x');
    text += "\nshort\n";
    const auto list = ExpectedMisses::Parse(text);
    EXPECT_EQ(list.Lines(), std::vector<std::string>{"short"});
    EXPECT_EQ(list.Dropped(), 1u);
}

TEST(ExpectedMisses, ReadingAMissingFileSaysWhy) {
    const auto dir = std::filesystem::path(testing::TempDir()) / "expected_misses_test";
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_FALSE(ExpectedMisses::Read(dir / "absent.txt", &error));
    EXPECT_FALSE(error.empty());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Read opens the file.
    std::ofstream(dir / "list.txt") << "asset A @ x.cpp\n";
    const auto list = ExpectedMisses::Read(dir / "list.txt");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Lines(), std::vector<std::string>{"asset A @ x.cpp"});
    std::filesystem::remove_all(dir);
}

}  // namespace
