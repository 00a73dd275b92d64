/*
 * Checks that a list of event records goes through EventListFile's binary stream and back
 * unchanged, and that damaged input gives no list and an error text instead. Sample makes the
 * records, Serialize and Deserialize or Write and Read carry them, and Flat turns both sides into
 * plain vectors for comparison. Shapes the writer does not make come from Bytes, through
 * OtherRuntimeStream, whose output the damage cases patch. The tests that touch the disk work in a
 * temporary folder named after the process and remove it at their end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/engine/Debug.h"
#include "sdk/services/EventListFile.h"
#include "sdk/services/SavedEventList.h"

namespace {

using sdk::EventListFile;

// Records share one trace_id and have stamps one apart, so Sample(3) ends in ...000, ...001 and
// ...002. The accented message has more bytes than letters and device_info is empty, which puts
// both string edge cases into each record.
EventListFile::List Sample(int n) {
    EventListFile::List list;
    for (int i = 0; i < n; ++i) {
        EventListFile::Record r;
        r["trace_id"] = "0123456789abcdef0123456789abcdef";
        r["timestamp"] = std::to_string(1700000000000LL + i);
        r["action"] = i % 2 ? "orn_login" : "channel_login";
        r["message"] = "été " + std::to_string(i);
        r["device_info"] = "";
        list.push_back(r);
    }
    return list;
}

// Copies the pairs in the record's own iteration order, so comparing two results checks the order
// of keys as well as their values.
std::vector<std::vector<std::pair<std::string, std::string>>> Flat(const EventListFile::List& list) {
    std::vector<std::vector<std::pair<std::string, std::string>>> out;
    for (const auto& r : list) out.emplace_back(r.begin(), r.end());
    return out;
}

// A stream built record by record, for shapes the writer itself never makes.
struct Bytes {
    std::string s;
    Bytes& B(int b) { s.push_back(static_cast<char>(b)); return *this; }
    // Writes the low byte first. The cast to unsigned keeps the shifts well defined for negative
    // values: -1 becomes four 0xFF bytes.
    Bytes& I(std::int32_t v) { for (int i = 0; i < 4; ++i) B((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF); return *this; }
    Bytes& T(const std::string& t) {
        // The length goes out seven bits at a time, low bits first, with 0x80 set while more
        // follow: 300 gives 0xAC, 0x02. Leaving from inside the loop makes an empty string still
        // write its one zero byte.
        for (auto n = static_cast<std::uint32_t>(t.size());; n >>= 7) {
            B((n & 0x7F) | (n > 0x7F ? 0x80 : 0));
            if (n <= 0x7F) break;
        }
        s += t;
        return *this;
    }
};

// These three are built at start-up in the order they stand here; kDict and kPair read kStr, so it
// has to stay first.
const std::string kStr = "System.String, mscorlib, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string kDict = "System.Collections.Generic.Dictionary`2[[" + kStr + "],[" + kStr + "]]";
const std::string kPair = "System.Collections.Generic.KeyValuePair`2[[" + kStr + "],[" + kStr + "]]";

// A list of capacity 4 holding one map {"timestamp": "5", "message": null}, written with another
// runtime's version names, nulls padding the list's capacity and the key repeated by reference.
std::string OtherRuntimeStream() {
    Bytes b;
    // Five fields, 1 + 4 * 4 = 17 bytes, which is the length the "header only" case below cuts to.
    b.B(0).I(1).I(-1).I(1).I(0);
    b.B(4).I(1).T("System.Collections.Generic.List`1[[" + kDict + ", mscorlib]]").I(3).T("_items").T("_size").T("_version");
    b.B(3).B(0).B(0).T(kDict + "[]").B(8).B(8).B(9).I(2).I(1).I(9);
    // The array has length 4: one reference to the map with id 3, then a run of 3 nulls filling
    // the rest. The list's own size of 1, written just before, is what tells the reader how many
    // entries count.
    b.B(7).I(2).B(0).I(1).I(4).B(3).T(kDict).B(9).I(3).B(13).B(3);
    b.B(4).I(3).T(kDict).I(4).T("Version").T("Comparer").T("HashSize").T("KeyValuePairs");
    b.B(0).B(3).B(0).B(3).B(8).T("System.Collections.Generic.GenericEqualityComparer`1[[" + kStr + "]]").B(8).T(kPair + "[]");
    b.I(2).B(10).I(3).B(9).I(4);
    b.B(7).I(4).B(0).I(1).I(2).B(3).T(kPair);
    b.B(4).I(5).T(kPair).I(2).T("key").T("value").B(1).B(1).B(6).I(6).T("timestamp").B(6).I(7).T("5");
    // The second pair names id 5 instead of repeating the type and member names, so the reader has
    // to remember the layout it met with the first pair. Its value is a null where the first pair
    // had a string.
    b.B(1).I(8).I(5).B(6).I(9).T("message").B(10);
    b.B(11);
    return b.s;
}

// Zero records must come back as an empty list, which is different from no list.
TEST(EventListFileTest, AListSurvivesTheStreamWithItsOrderAndAnyBytesAfterTheEnd) {
    for (int n : {0, 1, 7}) {
        const auto list = Sample(n);
        const std::string bytes = EventListFile::Serialize(list);
        auto back = EventListFile::Deserialize(bytes);
        ASSERT_TRUE(back.has_value()) << n;
        EXPECT_EQ(Flat(*back), Flat(list));
        // A shorter list written over a longer one leaves the old tail behind.
        auto tailed = EventListFile::Deserialize(bytes + EventListFile::Serialize(Sample(9)).substr(bytes.size() / 2));
        ASSERT_TRUE(tailed.has_value());
        EXPECT_EQ(Flat(*tailed), Flat(list));
    }
}

TEST(EventListFileTest, RecordsLongerThanTheFirstOnesStillSurviveTheStream) {
    // The stream's buffer is sized from the first records; later ones may be far longer.
    auto list = Sample(80);
    // The messages run from 5040 to 5079 bytes, about 200 KB together, after forty short records.
    // Each length is different, so a swapped or shortened message would show.
    for (std::size_t i = 40; i < list.size(); ++i) list[i]["message"] = std::string(5000 + i, 'm');
    auto back = EventListFile::Deserialize(EventListFile::Serialize(list));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(Flat(*back), Flat(list));
}

TEST(EventListFileTest, AStreamOfAnotherRuntimeReads) {
    std::string error;
    auto list = EventListFile::Deserialize(OtherRuntimeStream(), &error);
    ASSERT_TRUE(list.has_value()) << error;
    ASSERT_EQ(list->size(), 1u);
    // The null message reads as an empty string, and the padding nulls add no records. "timestamp"
    // before "message" is not alphabetical, so this also holds the record to the order of the
    // stream.
    const std::vector<std::pair<std::string, std::string>> expected = {{"timestamp", "5"}, {"message", ""}};
    EXPECT_EQ(Flat(*list).at(0), expected);
}

TEST(EventListFileTest, AnythingButAListOfTextMapsReadsAsNoList) {
    const std::string good = EventListFile::Serialize(Sample(2));
    const std::string other = OtherRuntimeStream();
    // When the pattern is not found the text comes back unchanged and still reads as a list, so a
    // patch that misses its target fails the test instead of passing unnoticed.
    auto patched = [](std::string s, const std::string& from, const std::string& to) {
        const auto at = s.find(from);
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    };
    // The pair's type name stands in the stream several times; searching from the end hits the
    // last one, in the record of the pair itself. The replacement has the same length, so the
    // length written before the name still holds.
    auto patchedLast = [](std::string s, const std::string& from, const std::string& to) {
        const auto at = s.rfind(from);
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    };
    // Patterns with zero bytes carry an explicit length, since a plain literal would end at the
    // first zero. Each patch changes one thing in a stream that otherwise reads. The string length
    // goes from 9 to 127 with only 40 bytes left; the size becomes 5 for an array of 4; the null
    // run becomes 9 after one entry; id 6 is given to two strings; and 0x44 is an id that no
    // record has. Changing the layout of OtherRuntimeStream means changing these patterns with it.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 17)},
        {"cut in the middle", good.substr(0, good.size() / 2)},
        {"no end record", good.substr(0, good.size() - 1)},
        {"another root type", patched(good, "List`1", "Lisp`1")},
        {"a map of other types", patchedLast(other, "KeyValuePair`2[[System.String", "KeyValuePair`2[[System.Int32x")},
        {"a string length beyond the input", patched(other, std::string("\x06\x06\x00\x00\x00\x09", 6), std::string("\x06\x06\x00\x00\x00\x7f", 6))},
        {"a size beyond the array", patched(other, std::string("\x09\x02\x00\x00\x00\x01\x00\x00\x00", 9), std::string("\x09\x02\x00\x00\x00\x05\x00\x00\x00", 9))},
        {"a negative array length", patched(other, std::string("\x01\x00\x00\x00\x04\x00\x00\x00\x03", 9), std::string("\x01\x00\x00\x00\xff\xff\xff\xff\x03", 9))},
        {"a null run beyond the array", patched(other, std::string("\x0d\x03", 2), std::string("\x0d\x09", 2))},
        {"an id used twice", patched(other, std::string("\x06\x07\x00\x00\x00", 5), std::string("\x06\x06\x00\x00\x00", 5))},
        {"an unexpected record kind", patched(other, std::string("\x0b", 1), std::string("\x15", 1))},
        {"a reference to nothing", patched(other, std::string("\x09\x04\x00\x00\x00", 5), std::string("\x09\x44\x00\x00\x00", 5))},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(EventListFile::Deserialize(c.bytes, &error).has_value()) << c.what;
        // A refusal has to explain itself too; the wording is left open.
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(EventListFileTest, WritingReplacesTheFileWholeAndADamagedFileReadsAsNoListWithOneLine) {
    const auto folder = std::filesystem::temp_directory_path() / ("event_list_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "CVN_LOG_INFO_LIST").string();
    EXPECT_FALSE(EventListFile::Read(path).has_value());  // missing
    ASSERT_TRUE(EventListFile::Write(path, Sample(3)));
    // Another process's save under way, at the name a shared temporary file would have: left alone.
    {
        // The inner scope closes the stream, so its text is on disk before the next Write.
        std::ofstream other(path + ".tmp", std::ios::binary);
        other << "another save";
    }
    // One record over three: reading back exactly one shows that nothing of the longer list
    // remains.
    ASSERT_TRUE(EventListFile::Write(path, Sample(1)));
    ASSERT_EQ(EventListFile::Read(path)->size(), 1u);
    std::ifstream other(path + ".tmp", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(other), {}), "another save");
    // No temporary file of its own is left behind.
    std::filesystem::remove(path + ".tmp");
    // The test's own .tmp file is gone by now, so any second name in the folder would be a
    // leftover of Write.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"CVN_LOG_INFO_LIST"});
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << "not a stream";
    }
    // Capture starts after the earlier read of the missing file, so the single entry counted below
    // belongs to the damaged one.
    engine::LogCapture log;
    EXPECT_FALSE(EventListFile::Read(path).has_value());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("[log info]:DeserializeObject error"));
    std::string error;
    // The parent folder does not exist, which makes the write fail and fill in the error.
    EXPECT_FALSE(EventListFile::Write((folder / "missing" / "x").string(), Sample(1), &error));
    EXPECT_FALSE(error.empty());
    std::filesystem::remove_all(folder);
}

// The list kept by the worker takes each record of a run once, whether its stamp is past the
// run's newest or among the earlier ones, and writes what the whole list writes.
TEST(EventListFileTest, AKeptListTakesEachRecordOnceAndWritesWhatTheWholeListWrites) {
    const auto folder = std::filesystem::temp_directory_path() / ("kept_event_list_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "CVN_LOG_INFO_LIST").string();
    auto record = [](const std::string& trace, int stamp) {
        return EventListFile::Record{{"trace_id", trace}, {"timestamp", std::to_string(stamp)}, {"message", "m"}};
    };
    ASSERT_TRUE(EventListFile::Write(path, {record("t", 5), record("t", 7)}));
    // Reads the file afresh at each call, so it shows what the latest Flush put there.
    auto bytes = [&path] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Built after the file is written, since it has to start from the two records already on disk.
    sdk::SavedEventList list(path);
    list.Add(record("t", 6));  // before the run's newest, and new
    list.Add(record("t", 5));  // before the newest, and there
    list.Add(record("t", 8));
    list.Add(record("t", 8));
    list.Add(record("u", 5));  // another run
    ASSERT_TRUE(list.Flush());
    // New records go to the end in order of arrival, not of stamp: 6 stands after 7. The second 5
    // and the second 8 of run "t" are gone, while "u" with stamp 5 stays, because a record is told
    // apart by trace and stamp together.
    const EventListFile::List all = {record("t", 5), record("t", 7), record("t", 6), record("t", 8), record("u", 5)};
    EXPECT_EQ(Flat(list.Records()), Flat(all));
    EXPECT_TRUE(bytes() == EventListFile::Serialize(all));
    // Counts what was really taken out: "t" 7 was there, "x" 1 was not.
    EXPECT_EQ(list.Remove({record("t", 7), record("x", 1)}), 1u);
    ASSERT_TRUE(list.Flush());
    EXPECT_TRUE(bytes() == EventListFile::Serialize({record("t", 5), record("t", 6), record("t", 8), record("u", 5)}));
    std::filesystem::remove_all(folder);
}

// The writer leaves out the oldest records until the stream fits the limit, so a list it wrote
// never meets the reader's size limit.
TEST(EventListFileTest, TheWriterKeepsTheNewestRecordsWithinTheLimit) {
    const auto folder = std::filesystem::temp_directory_path() / ("event_list_limit_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "CVN_LOG_INFO_LIST").string();
    auto list = Sample(100);
    // Lengths cycle from 100 to 322 bytes, so how many records fit depends on which ones are kept,
    // not on an average.
    for (std::size_t i = 0; i < list.size(); ++i) list[i]["message"] = std::string(100 + 37 * (i % 7), 'm');
    const std::size_t whole = EventListFile::Serialize(list).size();
    const std::size_t tail = EventListFile::Serialize(EventListFile::List(list.end() - 10, list.end())).size();
    // The limits sit on the edges: the exact size of the whole list, one byte less, the exact size
    // of the last ten records, and a limit smaller than the stream of an empty list.
    const struct {
        const char* name;
        std::uintmax_t limit;
    } cases[] = {
        {"room for all", whole}, {"one byte short", whole - 1}, {"a tenth", tail}, {"a half", whole / 2},
        {"below one record", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a value that cannot be right, so the sum below also proves that Write sets the
        // count to 0 when nothing is dropped.
        std::size_t dropped = 1234;
        ASSERT_TRUE(EventListFile::Write(path, list, nullptr, &dropped, c.limit));
        // With a limit of 10 the file still has to be a readable stream, so the empty list's size
        // is the floor.
        EXPECT_LE(std::filesystem::file_size(path), std::max<std::uintmax_t>(c.limit, EventListFile::Serialize({}).size()));
        const auto back = EventListFile::Read(path);
        ASSERT_TRUE(back.has_value());
        ASSERT_EQ(back->size() + dropped, list.size());
        EXPECT_EQ(Flat(*back), Flat(EventListFile::List(list.begin() + static_cast<std::ptrdiff_t>(dropped), list.end())));
        // Only what had to go went: one more record would not have fitted.
        if (dropped > 0 && back->size() + 1 < list.size()) {
            // Takes one older record more than was kept. When only the oldest was dropped, that
            // would be the whole list, already known to exceed the limit, so the check is skipped.
            const EventListFile::List more(list.end() - static_cast<std::ptrdiff_t>(back->size() + 1), list.end());
            EXPECT_GT(EventListFile::Serialize(more).size(), c.limit);
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
