/*
 * Guards the stored format of the game tables: column counts, field numbers, spelling and types,
 * and how rows are read and written back. The tests work through protobuf descriptors and
 * reflection, so one loop covers many row classes. Rows are built as messages, or as hand-written
 * bytes where the serializer would not produce the form wanted, then wrapped as a table entry and
 * decoded through the row's container. The result is compared as a message, as bytes or both,
 * because some differences show only in the bytes.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/util/message_differencer.h>

#include "tables/Table.h"
#include "tables/TableData.h"
#include "tables/city/Airdrop.pb.h"
#include "tables/city/Building.pb.h"
#include "tables/city/Building_level.pb.h"
#include "tables/city/City.pb.h"
#include "tables/city/City_type.pb.h"
#include "tables/city/Kingdom_member_level.pb.h"
#include "tables/city/Officer.pb.h"
#include "tables/city/Plant.pb.h"
#include "tables/city/Robot.pb.h"
#include "tables/item/Book.pb.h"
#include "tables/item/Equip.pb.h"
#include "tables/item/Gacha.pb.h"
#include "tables/item/Item.pb.h"
#include "tables/task/Chapter_task.pb.h"
#include "tables/task/Choice.pb.h"
#include "tables/task/Daily_task.pb.h"
#include "tables/task/Daily_task_reward.pb.h"
#include "tables/task/Dialog.pb.h"
#include "tables/task/Guide.pb.h"
#include "tables/task/Npc.pb.h"
#include "tables/task/Npc_action.pb.h"
#include "tables/task/Npc_task.pb.h"
#include "tables/task/Task.pb.h"
#include "tests/tables/TableBytes.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::MessageFactory;

// The row class's container ("Table_" and the row name) from the generated pool.
const Descriptor& ContainerOf(const Descriptor& row) {
    // The generated pool knows only schemas compiled into the program, and the lookup needs the
    // full name with its package. For the row Guide it is ExcelToProtobuf.Table_Guide.
    const auto* pool = google::protobuf::DescriptorPool::generated_pool();
    const Descriptor* container = pool->FindMessageTypeByName("ExcelToProtobuf.Table_" + row.name());
    EXPECT_NE(container, nullptr) << row.name();
    return *container;
}

// Decodes `entries` as the row's container, as the loader does.
std::shared_ptr<const tables::TableData> Decode(const Descriptor& row, const std::string& entries) {
    // The generated factory makes the decoded rows instances of the generated classes, which the
    // cast to Airdrop in the last test relies on.
    return tables::TableData::Decode(ContainerOf(row), *MessageFactory::generated_factory(),
                                     tables_test::AsBytes(entries));
}

// Gives every column (and every field of two sub-records per list of records) a value of its own.
void FillEveryColumn(Message& row, int salt = 0) {
    const auto* reflection = row.GetReflection();
    const Descriptor* d = row.GetDescriptor();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        // The value follows from the field number, so a value that lands in another column shows
        // up. Field 2 of a row gets 2 * 7 + 0 + 1 = 15, and a list there gets 15 and 1015.
        const int v = f->number() * 7 + salt + 1;
        const int repeats = f->is_repeated() ? 2 : 1;
        for (int k = 0; k < repeats; ++k) {
            const int value = v + k * 1000;
            switch (f->cpp_type()) {
                case FieldDescriptor::CPPTYPE_INT32:
                    f->is_repeated() ? reflection->AddInt32(&row, f, value) : reflection->SetInt32(&row, f, value);
                    break;
                case FieldDescriptor::CPPTYPE_INT64:
                    // Five billion does not fit in 32 bits, so a column cut to that width would
                    // fail the comparison. Columns of this type, like the double and bool ones,
                    // are set as single values; a list of them would need its own Add call.
                    reflection->SetInt64(&row, f, 5000000000LL + value);
                    break;
                case FieldDescriptor::CPPTYPE_FLOAT:
                    // Fractions of a quarter, and an eighth for doubles, are exact in binary at
                    // these sizes, so the values can be compared for equality after decoding.
                    f->is_repeated() ? reflection->AddFloat(&row, f, value + 0.25f)
                                     : reflection->SetFloat(&row, f, value + 0.25f);
                    break;
                case FieldDescriptor::CPPTYPE_DOUBLE: reflection->SetDouble(&row, f, value + 0.125); break;
                case FieldDescriptor::CPPTYPE_BOOL: reflection->SetBool(&row, f, true); break;
                case FieldDescriptor::CPPTYPE_STRING:
                    f->is_repeated() ? reflection->AddString(&row, f, "text_" + std::to_string(value))
                                     : reflection->SetString(&row, f, "text_" + std::to_string(value));
                    break;
                // A message column is taken to be a list, as AddMessage requires. Passing the
                // value on as salt gives the two sub-records different contents: with salts 15 and
                // 1015 their field 1 holds 23 and 1023.
                case FieldDescriptor::CPPTYPE_MESSAGE: FillEveryColumn(*reflection->AddMessage(&row, f), value); break;
                default: ADD_FAILURE() << f->full_name() << " has a type no table uses";
            }
        }
    }
}

TEST(GameTableSchemas, RowsThatSetEveryColumnParseWithEachValueInItsColumn) {
    struct Case {
        const Descriptor* row;
        int columns;
    };
    using namespace ExcelToProtobuf;
    const Case cases[] = {
        {Guide::descriptor(), 37},      {Npc::descriptor(), 25},          {Npc_action::descriptor(), 25},
        {Npc_task::descriptor(), 16},   {Task::descriptor(), 10},         {Daily_task::descriptor(), 10},
        {Dialog::descriptor(), 10},     {Choice::descriptor(), 11},       {Chapter_task::descriptor(), 17},
        {Item::descriptor(), 15},       {City::descriptor(), 22},         {City_type::descriptor(), 16},
        {Building::descriptor(), 13},   {Building_level::descriptor(), 9}, {Plant::descriptor(), 10},
        {Officer::descriptor(), 6},     {Robot::descriptor(), 14},        {Daily_task_reward::descriptor(), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row->name());
        // The round trip below uses one schema for writing and reading, so it cannot notice a
        // missing or additional column. The count does, and has to change with the schema.
        EXPECT_EQ(c.row->field_count(), c.columns);
        // GetPrototype returns a shared default instance that belongs to the factory; New makes a
        // separate message that the caller owns.
        std::unique_ptr<Message> row(MessageFactory::generated_factory()->GetPrototype(c.row)->New());
        FillEveryColumn(*row);
        // The entry's key is 42, while an Id at field 1 is filled with 8, so Find has to go by the
        // key of the entry and not by the row's Id.
        const auto table = Decode(*c.row, tables_test::Entry(42, *row));
        ASSERT_EQ(table->Count(), 1u);
        EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*table->Find(42), *row));
    }
}

TEST(GameTableSchemas, ColumnsKeepTheNumbersAndSpellingOfTheStoredAssets) {
    // Stored bytes identify a column by number alone, so a changed number would make existing
    // assets read into the wrong column or none. The names are matched letter for letter, so
    // spellings such as Trooop_ratio, Dimond and Postion must stay as they are.
    const std::map<std::string, std::map<std::string, int>> numbers = {
        {"Guide", {{"Next_guide", 6}, {"Desc", 16}, {"Sign_com", 29}, {"Enemy_id", 45}, {"Soldier_pos", 49}}},
        {"Npc", {{"Major_id", 25}, {"Avatar", 33}, {"Image", 34}}},
        {"Npc_action", {{"Dialog", 7}, {"Trooop_ratio", 22}, {"Spd_ratio", 36}, {"Tmp_block", 40}}},
        {"Npc_task", {{"Require", 17}, {"Reward", 21}, {"Desc_param", 22}}},
        {"Dialog", {{"Npc_pos", 10}, {"Desc_param", 12}, {"Choice", 16}}},
        {"Choice", {{"Triger_type", 11}, {"Success_dialog", 13}, {"Icon", 24}}},
        {"Task", {{"Require", 11}, {"Require_desc", 12}, {"Reward", 15}}},
        {"Task_type", {{"Assist_panel", 4}, {"Icon", 9}}},
        {"Daily_task", {{"Desc", 7}, {"Param4", 13}}},
        {"Item", {{"Type", 2}, {"Dimond", 10}, {"Func_value1", 13}, {"Key", 18}}},
        {"Equip", {{"Postion", 3}}},
        {"Equip_quality", {{"Key", 2}, {"Ratio", 4}, {"Attacher_num", 5}}},
        {"Book", {{"Icon", 15}}},
        {"City", {{"Name", 10}, {"Spec_show", 15}, {"Building_type", 17}, {"Asset", 27}}},
        {"City_type", {{"Soldier_param", 10}, {"Icon", 15}, {"Wall", 16}, {"Burn_time", 20}}},
        {"Building_level", {{"Build_cost", 14}, {"Property", 18}, {"Model", 27}}},
        {"Plant", {{"Harvest_spec", 7}, {"Name", 12}}},
        {"Robot", {{"Language", 3}, {"Soldier_num", 16}}},
    };
    const auto* pool = google::protobuf::DescriptorPool::generated_pool();
    for (const auto& [row, columns] : numbers) {
        const Descriptor* d = pool->FindMessageTypeByName("ExcelToProtobuf." + row);
        ASSERT_NE(d, nullptr) << row;
        for (const auto& [name, number] : columns) {
            const FieldDescriptor* f = d->FindFieldByName(name);
            ASSERT_NE(f, nullptr) << row << "." << name;
            EXPECT_EQ(f->number(), number) << row << "." << name;
        }
    }
    // These two types are pinned because a narrower one would still parse or compile while losing
    // range or precision.
    EXPECT_EQ(ExcelToProtobuf::Chapter_task::descriptor()->FindFieldByName("Param1")->type(),
              FieldDescriptor::TYPE_INT64);
    EXPECT_EQ(ExcelToProtobuf::JSON_Building_level_Property::descriptor()->FindFieldByName("value")->type(),
              FieldDescriptor::TYPE_DOUBLE);
}

// A row of `Id` 1 followed by `list` written one tag per value, as an older writer stores it.
std::string UnpackedRow(const FieldDescriptor& list, const std::vector<int>& values) {
    std::string bytes;
    // A tag is the field number shifted left by three, plus the wire type. For field 1 as a
    // varint, type 0, that makes 8.
    tables_test::PutVarint(bytes, 1 << 3);
    tables_test::PutVarint(bytes, 1);
    for (int value : values) {
        if (list.cpp_type() == FieldDescriptor::CPPTYPE_FLOAT) {
            // Wire type 5 is a fixed four-byte value, so a float list at field 22 would get the
            // tag 22 * 8 + 5 = 181. The bytes are copied as they lie in memory, which matches the
            // format on a little-endian machine.
            tables_test::PutVarint(bytes, (static_cast<std::uint32_t>(list.number()) << 3) | 5);
            const float f = static_cast<float>(value) + 0.5f;
            bytes.append(reinterpret_cast<const char*>(&f), sizeof f);
        } else {
            tables_test::PutVarint(bytes, static_cast<std::uint32_t>(list.number()) << 3);
            tables_test::PutVarint(bytes, static_cast<std::uint64_t>(value));
        }
    }
    return bytes;
}

// Builds a map entry, key in field 1 and row in field 2, from bytes that are already encoded.
// Passing a message instead would serialize it again and lose the unpacked form or the unknown
// field under test.
std::string EntryOfRowBytes(int key, const std::string& rowBytes) {
    std::string entry;
    tables_test::PutVarint(entry, 1 << 3);
    tables_test::PutVarint(entry, static_cast<std::uint64_t>(key));
    tables_test::PutBytes(entry, 2, rowBytes);
    return tables_test::RawEntry(entry);
}

TEST(GameTableSchemas, UnpackedListsReadAsPackedAndWriteBackPacked) {
    using namespace ExcelToProtobuf;
    const std::pair<const Descriptor*, const char*> lists[] = {
        {Guide::descriptor(), "Show_com"},      {Guide::descriptor(), "Desc_pos"},
        {Guide::descriptor(), "Soldier_pos"},   {Npc::descriptor(), "Minor_level"},
        {Npc_action::descriptor(), "Dialog"},   {Npc_action::descriptor(), "Trooop_ratio"},
        {Dialog::descriptor(), "Choice"},       {Chapter_task::descriptor(), "Assist_param1"},
        {City::descriptor(), "Spec_show"},      {City_type::descriptor(), "Shop_quality"},
        {Building::descriptor(), "City_type"},  {Robot::descriptor(), "Minor_level"},
        {Officer::descriptor(), "Value_type"},  {Gacha::descriptor(), "Equip"},
    };
    for (const auto& [row, name] : lists) {
        SCOPED_TRACE(row->name() + "." + name);
        const FieldDescriptor* list = row->FindFieldByName(name);
        ASSERT_NE(list, nullptr);
        // 200 needs two varint bytes and the others one, so the list mixes value lengths. In float
        // lists the same numbers become 3.5, 200.5 and 1.5.
        const auto table = Decode(*row, EntryOfRowBytes(1, UnpackedRow(*list, {3, 200, 1})));
        const Message& read = table->RowAt(0);
        ASSERT_EQ(read.GetReflection()->FieldSize(read, list), 3);

        // Made from the decoded row so that both messages share one class and descriptor, which
        // reflection and the comparison below need.
        std::unique_ptr<Message> packed(read.New());
        packed->GetReflection()->SetInt32(packed.get(), row->FindFieldByName("Id"), 1);
        for (int value : {3, 200, 1}) {
            if (list->cpp_type() == FieldDescriptor::CPPTYPE_FLOAT) {
                packed->GetReflection()->AddFloat(packed.get(), list, static_cast<float>(value) + 0.5f);
            } else {
                packed->GetReflection()->AddInt32(packed.get(), list, value);
            }
        }
        EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(read, *packed));
        // Message equality ignores how a list was encoded, so only the bytes show that it was
        // written back packed.
        EXPECT_EQ(read.SerializeAsString(), packed->SerializeAsString()) << "written back packed";
    }

    // A list is one length-delimited field holding every value; an empty list writes nothing.
    Gacha gacha;
    EXPECT_EQ(gacha.SerializeAsString(), "");
    for (int value : {1, 2, 3}) gacha.add_equip(value);
    // 0x3a is 7 * 8 + 2, field 7 with a length; then come the length 3 and the three values.
    EXPECT_EQ(gacha.SerializeAsString(), std::string("\x3a\x03\x01\x02\x03", 5));
}

TEST(GameTableSchemas, FieldsTheSchemaLacksAreCarriedAndWrittenBackUnchanged) {
    using namespace ExcelToProtobuf;
    const std::pair<const Descriptor*, int> unknown[] = {
        {City::descriptor(), 9},       {City::descriptor(), 26},        {City::descriptor(), 28},
        {City_type::descriptor(), 5},  {Building::descriptor(), 6},     {Building::descriptor(), 13},
        {Building::descriptor(), 20},  {Robot::descriptor(), 2},        {Robot::descriptor(), 8},
        {Airdrop::descriptor(), 5},    {Kingdom_member_level::descriptor(), 4}, {Plant::descriptor(), 4},
    };
    for (const auto& [row, number] : unknown) {
        SCOPED_TRACE(row->name() + " field " + std::to_string(number));
        // If the schema later gains this number, the field is no longer unknown and the case would
        // prove nothing, so it stops here.
        ASSERT_EQ(row->FindFieldByNumber(number), nullptr);
        std::string bytes;
        // The Id must come first and be non-zero. Protobuf writes known fields before unknown ones
        // and leaves out a zero, so another layout would not come back byte for byte.
        tables_test::PutVarint(bytes, 1 << 3);
        tables_test::PutVarint(bytes, 9);
        tables_test::PutVarint(bytes, static_cast<std::uint32_t>(number) << 3);
        tables_test::PutVarint(bytes, 12345);
        const auto table = Decode(*row, EntryOfRowBytes(9, bytes));
        EXPECT_EQ(table->RowAt(0).SerializeAsString(), bytes);
    }
}

TEST(GameTableSchemas, ColumnsAtTheirDefaultsAreNotWritten) {
    ExcelToProtobuf::Book book;
    book.set_icon("icon_book_3");
    std::string onlyIcon;
    // Field 15 is the only column set, so the row is one tag, a length and the text, with nothing
    // for the columns left alone.
    tables_test::PutBytes(onlyIcon, 15, "icon_book_3");
    EXPECT_EQ(book.SerializeAsString(), onlyIcon);

    ExcelToProtobuf::Airdrop airdrop;
    airdrop.set_id(3);
    EXPECT_EQ(airdrop.SerializeAsString(), std::string("\x08\x03", 2));
    const auto table = Decode(*ExcelToProtobuf::Airdrop::descriptor(), tables_test::Entry(3, airdrop));
    const auto& read = static_cast<const ExcelToProtobuf::Airdrop&>(table->RowAt(0));
    // Columns missing from the bytes read as 0, so leaving them out loses nothing.
    EXPECT_EQ(read.week() + read.day() + read.num(), 0);

    ExcelToProtobuf::City origin;
    origin.set_id(1);
    // Setting a column to its default leaves no trace in the bytes: only the Id remains, as tag 8
    // and value 1. A reader therefore cannot tell a position of 0 from one that was never set.
    origin.set_x(0.0f);
    origin.set_z(0.0f);
    EXPECT_EQ(origin.SerializeAsString(), std::string("\x08\x01", 2)) << "a city at the origin";
}

}  // namespace
