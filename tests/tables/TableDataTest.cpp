/*
 * Pins down how TableData::Decode turns serialised table bytes into rows and how the typed Table
 * view answers lookups. Tests join hand-written map entries, pass them through DecodeAs and
 * compare what comes back, in places with protobuf's own parser as the reference. Writing the
 * bytes by hand gives control over order, repeats, unknown fields and damage. The last test
 * decodes nothing and asks the generated descriptor pool for table classes by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <google/protobuf/descriptor.h>

#include "platform/runtime/Exceptions.h"
#include "tables/Table.h"
#include "tables/TableData.h"
#include "tables/city/Kingdom.pb.h"
#include "tables/system/Const.pb.h"
#include "tables/system/Localen.pb.h"
#include "tables/system/Tips.pb.h"
#include "tests/tables/TableBytes.h"

namespace {

using ExcelToProtobuf::Const;
using ExcelToProtobuf::Localen;
using ExcelToProtobuf::Table_Const;
using ExcelToProtobuf::Table_Localen;
using ExcelToProtobuf::Table_Tips;
using ExcelToProtobuf::Tips;
using tables_test::AsBytes;
using tables_test::Entry;

// Decodes with T's own descriptor and wraps the result in the view for T. Decode failures leave as
// exceptions, which the tests on malformed input rely on.
template <class T>
tables::Table<T> DecodeAs(const std::string& bytes) {
    return tables::Table<T>(tables::TableData::Decode(
        *T::descriptor(), *google::protobuf::MessageFactory::generated_factory(), AsBytes(bytes)));
}

Tips TipRow(int id, const std::string& key, int type = 0) {
    Tips row;
    row.set_id(id);
    row.set_key(key);
    row.set_type(type);
    return row;
}

Localen TextRow(const std::string& id, const std::string& text) {
    Localen row;
    row.set_id(id);
    row.set_en(text);
    return row;
}

// Gathers the ids in the order Rows() yields them, so that one comparison covers both content and
// order.
std::vector<int> Ids(const tables::Table<Table_Tips>& table) {
    std::vector<int> ids;
    for (const Tips& row : table.Rows()) ids.push_back(row.id());
    return ids;
}

TEST(TableData, RowsKeepStoredOrderAndARepeatedKeyReplacesInPlace) {
    // Entry sign-extends the key to 64 bits, so -4 takes a ten-byte varint and the decoder has to
    // bring it back to a 32-bit key.
    const std::string bytes = Entry(30, TipRow(30, "c")) + Entry(5, TipRow(5, "a")) + Entry(17, TipRow(17, "b")) +
                              Entry(5, TipRow(5, "a2")) + Entry(-4, TipRow(-4, "neg"));
    auto table = DecodeAs<Table_Tips>(bytes);

    // Five entries give four rows: the second 5 takes over index 1 from the first, so 17 stays at
    // index 2 and -4 lands at index 3.
    EXPECT_EQ(Ids(table), (std::vector<int>{30, 5, 17, -4}));
    EXPECT_EQ(table.Count(), 4u);
    EXPECT_EQ(table.Get(5).key(), "a2");
    EXPECT_EQ(table.RowAt(1).key(), "a2");
    EXPECT_EQ(table.KeyAt(3), -4);
    EXPECT_EQ(table.Find(-4)->key(), "neg");

    // The standard parser agrees on every row's content.
    Table_Tips reference;
    ASSERT_TRUE(reference.ParseFromString(bytes));
    ASSERT_EQ(reference.data().size(), table.Count());
    // A protobuf map promises no iteration order, so rows are matched by key and compared by their
    // serialised bytes.
    for (const auto& [key, row] : reference.data()) {
        EXPECT_EQ(table.Get(key).SerializeAsString(), row.SerializeAsString()) << key;
    }
}

TEST(TableData, StringKeysKeepOrderAndLookUpExactly) {
    const std::string bytes = Entry("ui_b", TextRow("ui_b", "B")) + Entry("ui_a", TextRow("ui_a", "A")) +
                              Entry("UI_A", TextRow("UI_A", "upper")) + Entry("ui_b", TextRow("ui_b", "B2"));
    auto table = DecodeAs<Table_Localen>(bytes);

    // Four entries hold three keys, because ui_a and UI_A differ by case. The repeated ui_b keeps
    // index 0 and carries the later text, B2.
    ASSERT_EQ(table.Count(), 3u);
    EXPECT_EQ(table.KeyAt(0), "ui_b");
    EXPECT_EQ(table.KeyAt(1), "ui_a");
    EXPECT_EQ(table.RowAt(0).en(), "B2");
    EXPECT_EQ(table.Get("UI_A").en(), "upper");
    // This spelling matches neither stored key, so a lookup that ignored case would be caught
    // here.
    EXPECT_EQ(table.Find("Ui_a"), nullptr);
    EXPECT_EQ(table.Find("ui_a")->en(), "A");
}

TEST(TableData, StrictLookupThrowsAndTolerantLookupAnswersNone) {
    auto table = DecodeAs<Table_Tips>(Entry(1, TipRow(1, "one")));
    EXPECT_EQ(table.Find(2), nullptr);
    EXPECT_FALSE(table.Contains(2));
    const Tips* row = nullptr;
    EXPECT_FALSE(table.TryGet(2, row));
    EXPECT_TRUE(table.TryGet(1, row));
    EXPECT_EQ(row->key(), "one");
    // The exception is caught by hand because its text is checked too: it has to quote the missing
    // key and name the table class. FAIL ends the test if Get returns normally.
    try {
        table.Get(2);
        FAIL() << "no failure";
    } catch (const platform::KeyNotFoundException& e) {
        EXPECT_NE(std::string(e.what()).find("'2'"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Table_Tips"), std::string::npos);
    }
    // The table has one row, so index 1 is the first position past the end.
    EXPECT_THROW(table.RowAt(1), platform::ArgumentOutOfRangeException);
}

TEST(TableData, EntriesWithoutKeyOrRowReadAsDefaults) {
    std::string onlyRow;  // entry holding a row but no key
    tables_test::PutBytes(onlyRow, 2, TipRow(0, "zero").SerializeAsString());
    std::string onlyKey;  // entry holding a key but no row
    tables_test::PutVarint(onlyKey, 1 << 3);
    tables_test::PutVarint(onlyKey, 9);
    auto ints = DecodeAs<Table_Tips>(tables_test::RawEntry(onlyRow) + tables_test::RawEntry(onlyKey));
    // An int key missing from the entry reads as 0, so the row is found under 0.
    EXPECT_EQ(ints.Get(0).key(), "zero");
    // A size of zero means that no field is set: key 9 exists and has a default row rather than
    // none.
    EXPECT_EQ(ints.Get(9).ByteSizeLong(), 0u);

    std::string noStringKey;
    tables_test::PutBytes(noStringKey, 2, TextRow("", "empty").SerializeAsString());
    auto strings = DecodeAs<Table_Localen>(tables_test::RawEntry(noStringKey));
    EXPECT_EQ(strings.Get("").en(), "empty");
}

TEST(TableData, UnknownFieldsAreSkippedAndKnownColumnsKept) {
    // A sheet exported with an extra column (number 20) parses; so do unknown fields in entries and the table.
    Tips row = TipRow(7, "seven", 3);
    std::string rowBytes = row.SerializeAsString();
    // Protobuf fields may be joined by plain appending, so the row stays well formed with the
    // extra field at its end.
    tables_test::PutBytes(rowBytes, 20, "extra column");
    std::string entry;
    tables_test::PutVarint(entry, 1 << 3);
    tables_test::PutVarint(entry, 7);
    // Wire type 5 is followed by four payload bytes, which the append below supplies. With fewer,
    // the row field after it would be read from the wrong place.
    tables_test::PutVarint(entry, (5 << 3) | 5);  // unknown fixed32 in the entry
    entry.append("\1\2\3\4");
    tables_test::PutBytes(entry, 2, rowBytes);
    std::string bytes;
    tables_test::PutVarint(bytes, (3 << 3) | 0);  // unknown varint field of the table
    // 300 needs two varint bytes, so skipping this field means reading a whole varint, not a
    // single byte.
    tables_test::PutVarint(bytes, 300);
    bytes += tables_test::RawEntry(entry);

    auto table = DecodeAs<Table_Tips>(bytes);
    const Tips& got = table.Get(7);
    EXPECT_EQ(got.key(), "seven");
    EXPECT_EQ(got.type(), 3);
    // The extra column is left out of the known fields but kept in the row's unknown field set.
    EXPECT_FALSE(got.GetReflection()->GetUnknownFields(got).empty());
}

TEST(TableData, ConstantsReadDefaultsAndUnpackedLists) {
    Const zero;  // Float_value 0 is not written at all
    zero.set_id(1);
    Const packed;
    packed.set_id(22);
    packed.add_float_values(2.5f);
    packed.add_float_values(-1.0f);
    // (4 << 3) | 5 is 37, the one-byte tag of field 4 as a 32-bit value. Its absence from the
    // bytes shows that the zero was left out, which makes the default read below meaningful.
    EXPECT_EQ(zero.SerializeAsString().find(static_cast<char>((4 << 3) | 5)), std::string::npos);

    // A packed list has one tag, (5 << 3) | 2 = 42, before all its floats; here each float has its
    // own tag, (5 << 3) | 5 = 45. A protobuf reader has to accept both forms.
    std::string unpacked;  // field 5 written element by element
    tables_test::PutVarint(unpacked, 1 << 3);
    tables_test::PutVarint(unpacked, 23);
    for (float value : {2.5f, -1.0f}) {
        tables_test::PutVarint(unpacked, (5 << 3) | 5);
        // The float's memory is copied as it stands, which matches the wire format on a
        // little-endian machine.
        unpacked.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    std::string unpackedEntry;
    tables_test::PutVarint(unpackedEntry, 1 << 3);
    tables_test::PutVarint(unpackedEntry, 23);
    tables_test::PutBytes(unpackedEntry, 2, unpacked);

    auto table = DecodeAs<Table_Const>(Entry(1, zero) + Entry(22, packed) + tables_test::RawEntry(unpackedEntry));
    EXPECT_EQ(table.Get(1).float_value(), 0.0f);
    // Both elements must arrive before they are read by index; a reader that kept just the last
    // one would stop here.
    ASSERT_EQ(table.Get(23).float_values_size(), 2);
    EXPECT_EQ(table.Get(23).float_values(0), 2.5f);
    EXPECT_EQ(table.Get(23).float_values(1), -1.0f);
    EXPECT_EQ(table.Get(22).float_values(0), table.Get(23).float_values(0));
}

TEST(TableData, MalformedAssetsFailToDecode) {
    const std::string good = Entry(1, TipRow(1, "one"));
    // The entry around this row has a valid key and a correct length, so the failure has to come
    // from parsing the row itself.
    std::string badRow;  // a row whose string claims more bytes than it has
    tables_test::PutVarint(badRow, 1 << 3);
    tables_test::PutVarint(badRow, 1);
    tables_test::PutBytes(badRow, 2, std::string("\x12\x7f", 2));
    std::string invalidKey;
    // In UTF-8, C3 opens a two-byte character and 28 cannot continue it. The key is otherwise
    // framed correctly, so it is tried on the table with string keys below.
    tables_test::PutBytes(invalidKey, 1, "\xC3\x28");
    // A varint has at most ten bytes; these eleven all have the continuation bit set, so the value
    // never ends.
    std::string overlongVarint(11, '\xff');

    // Lengths are given explicitly because a string built from a bare literal would end at its
    // first zero byte. The truncated entry loses one byte, so its length prefix claims one more
    // than is there. 0x0c is (1 << 3) | 4, an end-group tag, and 0x0f is (1 << 3) | 7, a wire type
    // protobuf does not define.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"truncated entry", good.substr(0, good.size() - 1)},
        {"row that does not parse", tables_test::RawEntry(badRow)},
        {"tag zero", std::string("\0\0", 2)},
        {"end group without start", std::string("\x0c", 1)},
        {"wire type 7", std::string("\x0f", 1)},
        {"overlong varint", std::string("\x08", 1) + overlongVarint},
    };
    for (const auto& [what, bytes] : cases) {
        EXPECT_THROW(DecodeAs<Table_Tips>(bytes), platform::FormatException) << what;
    }
    EXPECT_THROW(DecodeAs<Table_Localen>(tables_test::RawEntry(invalidKey)), platform::FormatException);
    EXPECT_EQ(DecodeAs<Table_Tips>("").Count(), 0u);
}

// Tags written in more bytes than needed decode as protobuf decodes them: up to five bytes, the low
// 32 bits counting; six or more fail.
TEST(TableData, LongTagsDecodeAsProtobufReadsThem) {
    const std::string row = TipRow(7, "seven").SerializeAsString();
    std::string entry;
    tables_test::PutVarint(entry, 1 << 3);
    tables_test::PutVarint(entry, 7);
    tables_test::PutBytes(entry, 2, row);
    // RawEntry would write the usual one-byte tag, so tag, length and entry are joined by hand.
    std::string entryLength;
    tables_test::PutVarint(entryLength, entry.size());
    // The fifth byte adds 16 << 28, which is 2^32 and falls outside 32 bits. What remains is 10,
    // or (1 << 3) | 2, the normal tag of an entry.
    const std::string fiveBytes = std::string("\x8a\x80\x80\x80\x10", 5) + entryLength + entry;  // 2^32 + 10: field 1
    // These six bytes also work out to 10, so the length of the tag alone is what makes it fail.
    const std::string sixBytes = std::string("\x8a\x80\x80\x80\x80\x00", 6) + entryLength + entry;
    Table_Tips reference;
    // The standard parser reads the same bytes first, so the expectations on the table rest on
    // protobuf's own behaviour.
    ASSERT_TRUE(reference.ParseFromString(fiveBytes));
    const auto table = DecodeAs<Table_Tips>(fiveBytes);
    ASSERT_EQ(table.Count(), 1u);
    ASSERT_NE(table.Find(7), nullptr);
    EXPECT_EQ(table.Find(7)->key(), "seven");

    EXPECT_THROW(DecodeAs<Table_Tips>(sixBytes), platform::FormatException);
    EXPECT_FALSE(reference.ParseFromString(sixBytes));
}

TEST(TableData, TypedViewChecksTheTableClass) {
    auto data = tables::TableData::Decode(*Table_Tips::descriptor(),
                                          *google::protobuf::MessageFactory::generated_factory(),
                                          AsBytes(Entry(1, TipRow(1, "one"))));
    // Braces are needed: with parentheses, this statement would declare a new variable called data
    // instead of building a view from the existing one.
    EXPECT_THROW(tables::Table<Table_Const>{data}, platform::InvalidCastException);
    // The refused view leaves data usable, and the matching class opens it.
    EXPECT_EQ(tables::Table<Table_Tips>{data}.Get(1).key(), "one");
    // Tips is a row class, not a table. No bytes are passed, so the exception is about the
    // descriptor and not about the content.
    EXPECT_THROW(tables::TableData::Decode(*Tips::descriptor(), *google::protobuf::MessageFactory::generated_factory(),
                                           {}),
                 platform::ArgumentException);
}

TEST(TableData, RowsOfSubRecordsAndFloatsSurvive) {
    ExcelToProtobuf::Kingdom kingdom;
    kingdom.set_id(101);
    kingdom.set_color("FF0000");
    auto* bonus = kingdom.add_property();
    bonus->set_id(2003);
    bonus->set_value(0.05f);
    // This sub-record has no id, yet it still counts as an element, hence the size of 2 below.
    kingdom.add_property()->set_value(-0.0f);
    auto table = DecodeAs<ExcelToProtobuf::Table_Kingdom>(Entry(101, kingdom));
    const auto& row = table.Get(101);
    ASSERT_EQ(row.property_size(), 2);
    // Exact comparison works because the wire format carries the float's 32 bits unchanged.
    EXPECT_EQ(row.property(0).value(), 0.05f);
    EXPECT_EQ(row.color(), "FF0000");
}

// Every table class is registered by name, so the loader can make any of them.
TEST(TableData, EveryTableClassIsRegisteredByName) {
    const char* names[] = {"Audio", "Const", "Language", "Loadingtips", "Local", "Local_color", "Localde",
                           "Localen", "Localfr", "Localzh", "Mail", "Mail_group", "Switch", "Tips",
                           "Tips_type", "Ui", "Player_level", "Kingdom", "Kingdom_flag"};
    const auto* pool = google::protobuf::DescriptorPool::generated_pool();
    for (const char* name : names) {
        // The pool wants the package in front of the class name, as in
        // ExcelToProtobuf.Table_Audio.
        const std::string full = std::string("ExcelToProtobuf.Table_") + name;
        const auto* descriptor = pool->FindMessageTypeByName(full);
        // The descriptor is handed to GetPrototype next, so a missing class ends the test here
        // with its full name.
        ASSERT_NE(descriptor, nullptr) << full;
        EXPECT_NE(google::protobuf::MessageFactory::generated_factory()->GetPrototype(descriptor), nullptr);
    }
}

}  // namespace
