// The config-table decoder over the table classes linked in (package ExcelToProtobuf). The bytes,
// taken as one of the classes, go to three readers:
//  - TableData::Decode, the decoder under test;
//  - protobuf's own parse of the table class: it must succeed exactly when the decoder does, and
//    hold the same keys with equal rows;
//  - protobuf's parse of a mirror class whose field 1 is a plain repeated entry, which keeps the wire
//    order: the decoder's rows must come in the order of each key's first entry, holding the row of
//    its last one.
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/descriptor_database.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/message.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/runtime/Exceptions.h"
#include "tables/TableData.h"

namespace {

namespace pb = google::protobuf;

// A row's bytes in deterministic form: equal rows, equal bytes (faster than a field-by-field compare).
std::string Bytes(const pb::Message& m) {
    std::string out;
    pb::io::StringOutputStream stream(&out);
    pb::io::CodedOutputStream coded(&stream);
    coded.SetSerializationDeterministic(true);
    m.SerializePartialToCodedStream(&coded);
    coded.Trim();
    return out;
}

struct TableClass {
    const pb::Descriptor* container = nullptr;
    const pb::Descriptor* mirror = nullptr;
    bool stringKeys = false;
};

struct Classes {
    pb::DescriptorPool mirrorPool{pb::DescriptorPool::generated_pool()};
    pb::DynamicMessageFactory mirrorFactory{&mirrorPool};
    std::vector<TableClass> tables;
};

// Every linked table class and its mirror "repeated Entry Data = 1" in a pool over the generated one.
Classes& AllClasses() {
    static Classes* classes = [] {
        auto* c = new Classes();
        c->mirrorFactory.SetDelegateToGeneratedFactory(true);
        std::vector<std::string> files;
        pb::DescriptorPool::internal_generated_database()->FindAllFileNames(&files);
        for (const auto& name : files) {
            const pb::FileDescriptor* file = pb::DescriptorPool::generated_pool()->FindFileByName(name);
            if (file == nullptr || file->package() != "ExcelToProtobuf") continue;
            for (int i = 0; i < file->message_type_count(); ++i) {
                const pb::Descriptor* d = file->message_type(i);
                const pb::FieldDescriptor* data = d->FindFieldByNumber(1);
                if (data == nullptr || !data->is_map()) continue;
                const pb::FieldDescriptor* key = data->message_type()->map_key();
                const pb::FieldDescriptor* value = data->message_type()->map_value();
                if (value->type() != pb::FieldDescriptor::TYPE_MESSAGE) continue;

                pb::FileDescriptorProto mirror;
                mirror.set_name("fuzz_mirror/" + d->name() + ".proto");
                mirror.set_package("fuzz_mirror");
                mirror.set_syntax("proto3");
                mirror.add_dependency(file->name());
                auto* entry = mirror.add_message_type();
                entry->set_name(d->name() + "_Entry");
                auto* k = entry->add_field();
                k->set_name("key");
                k->set_number(1);
                k->set_label(pb::FieldDescriptorProto::LABEL_OPTIONAL);
                k->set_type(static_cast<pb::FieldDescriptorProto::Type>(key->type()));
                auto* v = entry->add_field();
                v->set_name("value");
                v->set_number(2);
                v->set_label(pb::FieldDescriptorProto::LABEL_OPTIONAL);
                v->set_type(pb::FieldDescriptorProto::TYPE_MESSAGE);
                v->set_type_name("." + value->message_type()->full_name());
                auto* table = mirror.add_message_type();
                table->set_name(d->name());
                auto* rows = table->add_field();
                rows->set_name("Data");
                rows->set_number(1);
                rows->set_label(pb::FieldDescriptorProto::LABEL_REPEATED);
                rows->set_type(pb::FieldDescriptorProto::TYPE_MESSAGE);
                rows->set_type_name(".fuzz_mirror." + entry->name());
                const pb::FileDescriptor* built = c->mirrorPool.BuildFile(mirror);
                FUZZ_CHECK(built != nullptr);
                c->tables.push_back({d, built->FindMessageTypeByName(d->name()),
                                     key->type() == pb::FieldDescriptor::TYPE_STRING});
            }
        }
        FUZZ_CHECK(!c->tables.empty());
        return c;
    }();
    return *classes;
}

struct ExpectedRow {
    std::int32_t intKey = 0;
    std::string stringKey;
    const pb::Message* row = nullptr;
};

void CheckTable(const TableClass& table, Classes& classes, const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<const tables::TableData> decoded;
    try {
        decoded = tables::TableData::Decode(*table.container, *pb::MessageFactory::generated_factory(),
                                            std::span<const std::uint8_t>(data, size));
    } catch (const platform::FormatException&) {
    }

    std::unique_ptr<pb::Message> own(pb::MessageFactory::generated_factory()->GetPrototype(table.container)->New());
    const bool ownOk = own->ParseFromArray(data, static_cast<int>(size));
    FUZZ_CHECK(ownOk == (decoded != nullptr));
    if (!ownOk) return;

    std::unique_ptr<pb::Message> mirror(classes.mirrorFactory.GetPrototype(table.mirror)->New());
    FUZZ_CHECK(mirror->ParseFromArray(data, static_cast<int>(size)));

    // The reference order: first occurrence of each key, the last entry's row.
    std::vector<ExpectedRow> expected;
    std::map<std::pair<std::int32_t, std::string>, std::size_t> position;
    const pb::FieldDescriptor* rowsField = table.mirror->FindFieldByNumber(1);
    const pb::Reflection* mirrorRef = mirror->GetReflection();
    for (int i = 0; i < mirrorRef->FieldSize(*mirror, rowsField); ++i) {
        const pb::Message& entry = mirrorRef->GetRepeatedMessage(*mirror, rowsField, i);
        const pb::Reflection* er = entry.GetReflection();
        const pb::FieldDescriptor* kf = entry.GetDescriptor()->FindFieldByNumber(1);
        const pb::FieldDescriptor* vf = entry.GetDescriptor()->FindFieldByNumber(2);
        ExpectedRow row;
        if (table.stringKeys) row.stringKey = er->GetString(entry, kf);
        else row.intKey = er->GetInt32(entry, kf);
        row.row = &er->GetMessage(entry, vf);
        auto [at, added] = position.emplace(std::make_pair(row.intKey, row.stringKey), expected.size());
        if (added) expected.push_back(row);
        else expected[at->second].row = row.row;
    }

    FUZZ_CHECK(decoded->Count() == expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const pb::Message& row = decoded->RowAt(i);
        FUZZ_CHECK(row.GetDescriptor() == expected[i].row->GetDescriptor());
        FUZZ_CHECK(Bytes(row) == Bytes(*expected[i].row));
        if (table.stringKeys) {
            FUZZ_CHECK(decoded->StringKeyAt(i) == expected[i].stringKey);
            FUZZ_CHECK(decoded->Find(expected[i].stringKey) == &row);
        } else {
            FUZZ_CHECK(decoded->IntKeyAt(i) == expected[i].intKey);
            FUZZ_CHECK(decoded->Find(expected[i].intKey) == &row);
        }
    }

    // protobuf's own map: the same keys, the same rows.
    const pb::FieldDescriptor* mapField = table.container->FindFieldByNumber(1);
    const pb::Reflection* ownRef = own->GetReflection();
    FUZZ_CHECK(static_cast<std::size_t>(ownRef->FieldSize(*own, mapField)) == expected.size());
    for (int i = 0; i < ownRef->FieldSize(*own, mapField); ++i) {
        const pb::Message& entry = ownRef->GetRepeatedMessage(*own, mapField, i);
        const pb::Reflection* er = entry.GetReflection();
        const pb::FieldDescriptor* kf = entry.GetDescriptor()->map_key();
        const pb::FieldDescriptor* vf = entry.GetDescriptor()->map_value();
        const pb::Message* row = table.stringKeys ? decoded->Find(er->GetString(entry, kf))
                                                  : decoded->Find(er->GetInt32(entry, kf));
        FUZZ_CHECK(row != nullptr);
        FUZZ_CHECK(Bytes(*row) == Bytes(er->GetMessage(entry, vf)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Classes& classes = AllClasses();
    // One class per input, by its size: the classes are wire-compatible enough that any table's
    // bytes exercise every decoder path of another, and one check at a time keeps the runs fast.
    CheckTable(classes.tables[size % classes.tables.size()], classes, data, size);
    return 0;
}
