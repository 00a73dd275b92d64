/*
 * Checks the text helpers: level labels, Chinese numerals, name filtering and the arguments filled
 * into dialogues. A dialogue lookup takes a list of codes and returns one string for each, in
 * order, drawn from callbacks the test installs and from an optional list of objects. The task,
 * city and notice messages among them come from a schema built at run time, so a descriptor pool
 * and a message factory have to outlive them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/text_format.h>

#include "app/tables/TableManager.h"
#include "app/util/DialogueTroop.h"
#include "app/util/StringInstance.h"
#include "platform/runtime/MessageObject.h"
#include "tests/app/util/UtilFixture.h"

namespace {

using app::StringInstance;
using google::protobuf::Message;

// Rows and notices of classes that other parts of the client define, built from a schema of our own.
class DialogueMessages {
public:
    // BuildFile returns null for a schema it cannot accept, so a mistake in the texts below shows
    // here and not as a null descriptor later.
    DialogueMessages() {
        for (const char* text : {kTaskFile, kNoticeFile}) {
            google::protobuf::FileDescriptorProto file;
            EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &file));
            EXPECT_NE(pool_.BuildFile(file), nullptr);
        }
    }

    // New hands over a fresh message, which the shared pointer then owns. The type must be in one
    // of the two schemas, because the lookup gives null for an unknown name.
    std::shared_ptr<Message> Make(const char* type) {
        return std::shared_ptr<Message>(factory_.GetPrototype(pool_.FindMessageTypeByName(type))->New());
    }

    // Both lists hold pairs of item id and count. Fields are found by their schema names through
    // reflection, as no generated class exists for these messages.
    platform::ObjectPtr Task(int type, const std::string& name, std::vector<std::pair<int, int>> require,
                             std::vector<std::pair<int, int>> reward) {
        auto row = Make("ExcelToProtobuf.Npc_task");
        const auto* d = row->GetDescriptor();
        const auto* r = row->GetReflection();
        r->SetInt32(row.get(), d->FindFieldByName("Type"), type);
        r->SetString(row.get(), d->FindFieldByName("Name"), name);
        for (auto [list, entries] : {std::pair{"Require", require}, std::pair{"Reward", reward}}) {
            for (auto [id, count] : entries) {
                // The row owns the added entry, so the raw pointer is only used to fill it in.
                Message* entry = r->AddMessage(row.get(), d->FindFieldByName(list));
                entry->GetReflection()->SetInt32(entry, entry->GetDescriptor()->FindFieldByName("id"), id);
                entry->GetReflection()->SetInt32(entry, entry->GetDescriptor()->FindFieldByName("count"), count);
            }
        }
        // Keeping the row here lets the raw pointers that Row gives out stay valid as long as this
        // helper lives.
        rows_.push_back(row);
        return platform::MessageObject::Wrap(row);
    }

    platform::ObjectPtr Notice(const std::string& targetName) {
        auto notice = Make("msg.map.NpcTaskNtf");
        notice->GetReflection()->SetString(notice.get(), notice->GetDescriptor()->FindFieldByName("targetName"),
                                           targetName);
        return platform::MessageObject::Wrap(notice);
    }

    // Expects an object that wraps a message. The pointer it returns is borrowed and is the row's
    // own address, which lets a source compare rows by identity.
    const Message* Row(const platform::ObjectPtr& object) {
        return platform::MessageObject::HeldBy(object.get())->get();
    }

private:
    // A file descriptor in protobuf text format. Require and Reward share one entry type, and the
    // leading dot in type_name marks a fully qualified name.
    static constexpr const char* kTaskFile = R"(
        name: "dialogue_test_task.proto" package: "ExcelToProtobuf" syntax: "proto3"
        message_type { name: "JSON_Npc_task_Line"
          field { name: "id" number: 1 type: TYPE_INT32 label: LABEL_OPTIONAL }
          field { name: "count" number: 2 type: TYPE_INT32 label: LABEL_OPTIONAL } }
        message_type { name: "Npc_task"
          field { name: "Id" number: 1 type: TYPE_INT32 label: LABEL_OPTIONAL }
          field { name: "Type" number: 2 type: TYPE_INT32 label: LABEL_OPTIONAL }
          field { name: "Name" number: 3 type: TYPE_STRING label: LABEL_OPTIONAL }
          field { name: "Require" number: 4 type: TYPE_MESSAGE label: LABEL_REPEATED
                  type_name: ".ExcelToProtobuf.JSON_Npc_task_Line" }
          field { name: "Reward" number: 5 type: TYPE_MESSAGE label: LABEL_REPEATED
                  type_name: ".ExcelToProtobuf.JSON_Npc_task_Line" } }
        message_type { name: "City" field { name: "Name" number: 2 type: TYPE_STRING label: LABEL_OPTIONAL } })";
    static constexpr const char* kNoticeFile = R"(
        name: "dialogue_test_notice.proto" package: "msg.map" syntax: "proto3"
        message_type { name: "NpcTaskNtf"
          field { name: "targetName" number: 1 type: TYPE_STRING label: LABEL_OPTIONAL } })";

    // The order of these members matters. The factory is built from the pool, so the pool comes
    // first; on destruction the rows go first, then the factory that made them, then the pool that
    // describes them.
    google::protobuf::DescriptorPool pool_;
    google::protobuf::DynamicMessageFactory factory_{&pool_};
    std::vector<std::shared_ptr<Message>> rows_;
};

// Derives from both classes so that it can stand in a list of plain objects and still be asked for
// its kingdom.
class Troop : public platform::Object, public app::DialogueTroop {
public:
    explicit Troop(int kingdom) : kingdom_(kingdom) {}
    std::int32_t DialogueKingdomId() const override { return kingdom_; }

private:
    int kingdom_;
};

class StringInstanceTest : public util_test::UtilFixture {
protected:
    StringInstance& strings = StringInstance::Instance();
    // Made anew for each test, so rows and schemas are not shared between tests.
    DialogueMessages messages;
};

TEST_F(StringInstanceTest, SoldierLevelLabelsAndChineseNumerals) {
    EXPECT_EQ(strings.NumToRoman(3), "Lv.III");
    EXPECT_EQ(strings.NumToRoman(12), "Lv.XII");
    // An error text shows the key that was looked up: the number is padded to two digits, so 0
    // asks for soldier_level_00. Numbers without a text, 10 among them, come back this way.
    EXPECT_EQ(strings.NumToRoman(0), "ErrorKey:soldier_level_00");
    EXPECT_EQ(strings.NumToRoman(10), "ErrorKey:soldier_level_10");

    EXPECT_EQ(strings.NumberToChinese(0), "零");
    // 10 is the last number with a numeral; 11 and negative numbers give an empty text.
    EXPECT_EQ(strings.NumberToChinese(10), "十");
    EXPECT_EQ(strings.NumberToChinese(11), "");
    EXPECT_EQ(strings.NumberToChinese(-1), "");
}

TEST_F(StringInstanceTest, NameFilterAndTrailingQuestionMark) {
    // Latin letters and digits without accents stay. The space, the Chinese characters and the
    // exclamation mark go, and in the next line the accented letters and the emoji go too.
    EXPECT_EQ(strings.NameFilter("Ab 1\u4E00\u9FA5x!"), "Ab1x");
    EXPECT_EQ(strings.NameFilter("\u00e9t\u00e9 \U0001F600 9"), "t9");

    // Only the end of the text is looked at: a question mark or a non-ASCII character there is
    // removed, while the question mark in "a?b" stays.
    const std::pair<const char*, const char*> cases[] = {
        {"abc?", "abc"},
        {"abc\u00e9", "abc"},
        {"abc\u4E00", "abc"},
        {"ab\U0001F600", "ab"},  // both units of a supplementary character go
        {"a?b", "a?b"},
        {"abc", "abc"},
        {"?", ""},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(strings.StringWithOut63(in), out) << in;
}

TEST_F(StringInstanceTest, DialogueArgumentsFromTheGameState) {
    app::DialogueSources sources;
    sources.ownTroopName = [] { return std::optional<std::string>("Lord Ash"); };
    sources.trackedTaskPosition = [] { return std::optional<std::pair<float, float>>({12.5f, 300.0f}); };
    strings.SetDialogueSources(sources);

    // The unknown code 999 yields an empty string and is not skipped, so the results keep the
    // positions of their codes. A null object list is accepted.
    EXPECT_EQ(strings.GetDialogueParam({101, 999, 202}, nullptr),
              (std::vector<std::string>{"Lord Ash", "", app::TableManager::Instance().GetLocalString("ui_dialog_param_txt_wander")}));
    // The numbers are written without padding zeros: 12.5 stays 12.5 and 300.0 becomes 300.
    EXPECT_EQ(strings.GetDialogueParam({203}, nullptr), (std::vector<std::string>{"X:12.5 Y:300"}));

    // A kingdom id of 0 gives no name, while 101 finds Sunrise.
    std::vector<platform::ObjectPtr> noKingdom = {std::make_shared<Troop>(0)};
    std::vector<platform::ObjectPtr> kingdom = {std::make_shared<Troop>(101)};
    EXPECT_EQ(strings.GetDialogueParam({403}, &noKingdom), (std::vector<std::string>{""}));
    EXPECT_EQ(strings.GetDialogueParam({403}, &kingdom), (std::vector<std::string>{"Sunrise"}));

    // Without any game state every code that needs it stays empty.
    strings.SetDialogueSources({});
    // Ten codes go in and ten empty strings come out, so a source that is not set is handled like
    // one with no answer.
    EXPECT_EQ(strings.GetDialogueParam({101, 201, 203, 301, 302, 303, 403, 405, 501, 502}, nullptr),
              std::vector<std::string>(10));
}

TEST_F(StringInstanceTest, DialogueArgumentsFromTheTaskRow) {
    auto other = messages.Task(1, "task_name_1", {{9, 9}}, {});
    auto task = messages.Task(2, "task_name_2", {{5, 3}, {6, 4}}, {{5, 2}, {6, 1}});
    auto replacement = messages.Task(3, "task_name_7", {{8, 11}}, {});
    app::DialogueSources sources;
    sources.itemName = [](std::int32_t id) { return "Item" + std::to_string(id); };
    // Only type 2 has a running task, and it is a different row from the one in the list, so a
    // switch to it can be seen. The sources refer to this test's locals and must not be called
    // after it ends.
    sources.npcTaskRunningByType = [&](std::int32_t type) { return type == 2 ? messages.Row(replacement) : nullptr; };
    strings.SetDialogueSources(sources);

    // The last task row among the objects counts; empty places and other kinds are skipped.
    std::vector<platform::ObjectPtr> objs = {other, nullptr, std::make_shared<platform::Object>(), task};
    // Starting from the last row, 301 gives the count 3 of its first requirement and 302 that
    // item's name; 501 joins both rewards. 502 then moves on to the running task of type 2, so the
    // same codes 301 and 302 now give 11 and Item8.
    EXPECT_EQ(strings.GetDialogueParam({301, 302, 501, 502, 301, 302}, &objs),
              (std::vector<std::string>{"3", "Item5", "2x Item5,1x Item6", "Lost lamb", "11", "Item8"}));

    // 502 whose type has no running task leaves no task row for the codes after it.
    std::vector<platform::ObjectPtr> first = {other};
    // This row has type 1, for which the source returns null, so 301 stays empty although the row
    // itself has a requirement with the count 9.
    EXPECT_EQ(strings.GetDialogueParam({502, 301}, &first), (std::vector<std::string>{"", ""}));
}

TEST_F(StringInstanceTest, DialogueTargetNamesAndCities) {
    // Names in messages are text keys: npc_bo and city_name_3 have to be translated before they
    // appear in a dialogue.
    AddText("npc_bo", "Bo the guide");
    AddText("city_name_3", "Harbour");
    auto task = messages.Task(2, "", {}, {});
    auto city = messages.Make("ExcelToProtobuf.City");
    city->GetReflection()->SetString(city.get(), city->GetDescriptor()->FindFieldByName("Name"), "city_name_3");
    app::DialogueSources sources;
    sources.npcTaskRunningByType = [&](std::int32_t type) { return type == 1 ? messages.Row(task) : nullptr; };
    // Answers for this one row only, compared by address, so Harbour in the result shows that the
    // right row was passed in. The city stays owned by the test.
    sources.cityByNpcTaskNeedItem = [&](const Message* row) { return row == messages.Row(task) ? city.get() : nullptr; };
    strings.SetDialogueSources(sources);

    std::vector<platform::ObjectPtr> withNotice = {task, messages.Notice("npc_bo")};
    std::vector<platform::ObjectPtr> withoutNotice = {task};
    // 201 and 205 both take the target's name from the notice, and 405 takes the name of the city.
    EXPECT_EQ(strings.GetDialogueParam({201, 205, 405}, &withNotice),
              (std::vector<std::string>{"Bo the guide", "Bo the guide", "Harbour"}));
    // Without a notice among the objects there is no target, and the task row does not fill in for
    // it.
    EXPECT_EQ(strings.GetDialogueParam({201}, &withoutNotice), (std::vector<std::string>{""}));
}

}  // namespace
