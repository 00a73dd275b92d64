/*
 * Turns numbers, names and dialogue codes into display text. The largest part fills dialogue
 * arguments: PickContext sorts the caller's objects into a task row, a notice and a troop, then a
 * switch answers the codes in list order from that context, from the callbacks in sources_ and
 * from the tables. Row columns are mostly read by name through protobuf reflection, where a column
 * that is missing or of another type reads as 0, empty text or no records. Data that cannot be
 * found leaves an argument empty, so callers see no error.
 */
#include "app/util/StringInstance.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/util/CompositeFormat.h"
#include "app/util/DialogueTroop.h"
#include "platform/runtime/MessageObject.h"
#include "platform/runtime/StateRegistry.h"
#include "platform/runtime/TextForm.h"
#include "platform/runtime/Utf16.h"
#include "tables/city/Kingdom.pb.h"
#include "tables/item/Item.pb.h"
#include "tables/task/Npc_task.pb.h"

namespace app {

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// Compared with the descriptor's full name, package included; renaming the package or message in
// the schema would stop PickContext from recognising the object.
constexpr std::string_view kNpcTaskRow = "ExcelToProtobuf.Npc_task";
constexpr std::string_view kNpcTaskNotice = "msg.map.NpcTaskNtf";

// Columns of rows and messages whose classes live in other parts of the client, read by name.
const FieldDescriptor* FieldOf(const Message& message, const char* name, FieldDescriptor::CppType type,
                               bool repeated) {
    const FieldDescriptor* field = message.GetDescriptor()->FindFieldByName(name);
    // The reflection getters must not be called with a field of another type or cardinality, so a
    // mismatch is treated like a missing column.
    if (field == nullptr || field->cpp_type() != type || field->is_repeated() != repeated) return nullptr;
    return field;
}

std::int32_t IntColumn(const Message& message, const char* name) {
    const FieldDescriptor* field = FieldOf(message, name, FieldDescriptor::CPPTYPE_INT32, false);
    return field == nullptr ? 0 : message.GetReflection()->GetInt32(message, field);
}

std::string TextColumn(const Message& message, const char* name) {
    const FieldDescriptor* field = FieldOf(message, name, FieldDescriptor::CPPTYPE_STRING, false);
    return field == nullptr ? std::string() : message.GetReflection()->GetString(message, field);
}

// The records of a list column such as Require or Reward.
std::vector<const Message*> Records(const Message& message, const char* name) {
    // The pointers refer to records inside the message and hold only while it lives unchanged.
    std::vector<const Message*> records;
    const FieldDescriptor* field = FieldOf(message, name, FieldDescriptor::CPPTYPE_MESSAGE, true);
    if (field == nullptr) return records;
    const auto* reflection = message.GetReflection();
    const int count = reflection->FieldSize(message, field);
    for (int i = 0; i < count; ++i) records.push_back(&reflection->GetRepeatedMessage(message, field, i));
    return records;
}

// Accepts a null row, so the callers below can pass context.taskRow without checking it first.
const Message* FirstRecord(const Message* row, const char* name) {
    if (row == nullptr) return nullptr;
    std::vector<const Message*> records = Records(*row, name);
    return records.empty() ? nullptr : records.front();
}

// The Npc_task row of a running task the server names; null (logged once per id) without one.
const Message* NpcTaskRow(std::int32_t id) { return TableRows::Find<ExcelToProtobuf::Table_Npc_task>(id); }

// Borrowed pointers, none of them owned. The message and troop pointers taken from the caller's
// objects need those objects to outlive the context.
struct DialogueContext {
    const Message* taskRow = nullptr;
    const Message* notice = nullptr;
    const DialogueTroop* troop = nullptr;
};

// Null entries are skipped, and when several objects of one kind are present the last one wins.
// Without a list the context stays empty.
DialogueContext PickContext(const std::vector<platform::ObjectPtr>* objs) {
    DialogueContext context;
    if (objs == nullptr) return context;
    for (const platform::ObjectPtr& object : *objs) {
        if (object == nullptr) continue;
        if (const auto* held = platform::MessageObject::HeldBy(object.get()); held != nullptr && *held != nullptr) {
            const std::string& type = (*held)->GetDescriptor()->full_name();
            if (type == kNpcTaskRow) context.taskRow = held->get();
            if (type == kNpcTaskNotice) context.notice = held->get();
        } else if (const auto* troop = dynamic_cast<const DialogueTroop*>(object.get()); troop != nullptr) {
            context.troop = troop;
        }
    }
    return context;
}

}  // namespace

StringInstance& StringInstance::Instance() {
    // Allocated once and not deleted, so the reference stays usable during static destruction. The
    // registered callback empties sources_ in place, which keeps references to the instance valid
    // but leaves the sources unset until they are filled in again.
    static StringInstance* instance = [] {
        auto* created = new StringInstance();
        platform::StateRegistry::Register("app::StringInstance", [created] { created->sources_ = {}; });
        return created;
    }();
    return *instance;
}

std::string StringInstance::NumToRoman(std::int32_t number) const {
    std::string key = "soldier_level_";
    // Pads one-digit numbers to two places to match the text keys: 7 looks up "soldier_level_07",
    // 12 looks up "soldier_level_12".
    if (number <= 9) key += "0";
    key += platform::TextForm::Format(number);
    return TableManager::Instance().GetLocalString(key);
}

std::string StringInstance::NumberToChinese(std::int32_t number) const {
    static constexpr const char* kNumerals[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    // Keeps the index inside the eleven numerals, 0 to 10; 11 or -1 gives empty text.
    if (number < 0 || number > 10) return std::string();
    return kNumerals[number];
}

// "A-7 b" gives "A7b", and a name without ASCII letters or digits comes back empty.
std::string StringInstance::NameFilter(std::string_view name) const {
    // Removing everything but CJK ideographs and ASCII letters and digits, then the ideographs, then the
    // spaces, leaves the ASCII letters and digits; bytes of multi-byte UTF-8 sequences are never ASCII.
    std::string filtered;
    for (char c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) filtered.push_back(c);
    }
    return filtered;
}

std::string StringInstance::StringWithOut63(std::string_view str_old) const {
    std::u16string units = platform::Utf16::FromUtf8(str_old);
    if (units.empty()) return std::string(str_old);
    const char16_t last = units.back();
    // The last character goes when it is "?" or lies outside ASCII: "Ab?" gives "Ab" and "九十"
    // gives "九", while "Ab" is returned unchanged. At most one character is removed.
    if (last != u'?' && last < 0x80) return std::string(str_old);
    units.pop_back();
    // A character outside the basic plane is two units; dropping only the second would corrupt the text.
    if (platform::Utf16::IsLowSurrogate(last) && !units.empty() && platform::Utf16::IsHighSurrogate(units.back())) {
        units.pop_back();
    }
    return platform::Utf16::ToUtf8(units);
}

std::vector<std::string> StringInstance::GetDialogueParam(const std::vector<std::int32_t>& list,
                                                          const std::vector<platform::ObjectPtr>* objs) const {
    // One slot per code, empty at first, so results line up with the list by position; an unknown
    // code or missing data leaves its slot empty.
    std::vector<std::string> result(list.size());
    // Shared by the whole loop, and codes 302, 303 and 502 change its task row, so the order of
    // the list matters. Without a task row among the objects, {302, 501} lists the rewards of the
    // task that 302 found, while {501, 302} leaves the first text empty.
    DialogueContext context = PickContext(objs);
    TableManager& tables = TableManager::Instance();

    // Calling an empty std::function throws, so this helper and the two after it turn an unset
    // source into an empty list, null or empty text.
    auto runningTasks = [this] {
        return sources_.runningTasks ? sources_.runningTasks() : std::vector<DialogueSources::RunningTask>{};
    };
    auto runningByType = [this](std::int32_t type) -> const Message* {
        return sources_.npcTaskRunningByType ? sources_.npcTaskRunningByType(type) : nullptr;
    };
    auto itemName = [this](std::int32_t id) { return sources_.itemName ? sources_.itemName(id) : std::string(); };

    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string& text = result[i];
        switch (list[i]) {
            case 101:
                if (sources_.ownTroopName) text = sources_.ownTroopName().value_or(std::string());
                break;
            case 201:
            case 205:
                // With a task row the name comes from the notice, and the text stays empty without
                // one; the running tasks are not searched. Otherwise the first running task whose
                // row has Type 2 supplies it.
                if (context.taskRow != nullptr) {
                    if (context.notice != nullptr) text = tables.GetLocalString(TextColumn(*context.notice, "targetName"));
                } else {
                    for (const auto& task : runningTasks()) {
                        const Message* row = NpcTaskRow(task.npcTaskId);
                        if (row != nullptr && IntColumn(*row, "Type") == 2) {
                            text = tables.GetLocalName(task.targetName);
                            break;
                        }
                    }
                }
                break;
            case 202: text = tables.GetLocalString("ui_dialog_param_txt_wander"); break;
            case 203:
                if (sources_.trackedTaskPosition) {
                    if (auto position = sources_.trackedTaskPosition()) {
                        text = CompositeFormat::Format("X:{0} Y:{1}", {platform::TextForm::Format(position->first),
                                                                       platform::TextForm::Format(position->second)});
                    }
                }
                break;
            case 301:
                if (const Message* need = FirstRecord(context.taskRow, "Require")) {
                    text = platform::TextForm::Format(IntColumn(*need, "count"));
                }
                break;
            case 302:
                // Falls back to the first running task of Type 1 and stores its row in the
                // context, where later codes find it too.
                if (context.taskRow == nullptr) {
                    for (const auto& task : runningTasks()) {
                        const Message* row = NpcTaskRow(task.npcTaskId);
                        if (row != nullptr && IntColumn(*row, "Type") == 1) {
                            context.taskRow = row;
                            break;
                        }
                    }
                }
                if (const Message* need = FirstRecord(context.taskRow, "Require")) text = itemName(IntColumn(*need, "id"));
                break;
            case 303:
                // Same fallback type as 302, but asked of the npcTaskRunningByType source instead
                // of walking the running tasks.
                if (context.taskRow == nullptr) context.taskRow = runningByType(1);
                if (const Message* need = FirstRecord(context.taskRow, "Require")) {
                    const auto* item = TableRows::Find<ExcelToProtobuf::Table_Item>(IntColumn(*need, "id"));
                    // The price of a single item; the required count does not enter into it.
                    if (item != nullptr) text = platform::TextForm::Format(item->price());
                }
                break;
            case 403:
                // Kingdom id 0 means none, so no row is looked up for it.
                if (context.troop != nullptr && context.troop->DialogueKingdomId() != 0) {
                    const auto* kingdom =
                        TableRows::Find<ExcelToProtobuf::Table_Kingdom>(context.troop->DialogueKingdomId());
                    if (kingdom != nullptr) text = tables.GetLocalString(kingdom->name());
                }
                break;
            case 405:
                if (sources_.cityByNpcTaskNeedItem) {
                    // Uses the running task of type 1 whatever the context holds. That row can be
                    // null and is passed on as it is, so the source has to accept null.
                    if (const Message* city = sources_.cityByNpcTaskNeedItem(runningByType(1))) {
                        text = tables.GetLocalString(TextColumn(*city, "Name"));
                    }
                }
                break;
            case 501:
                if (context.taskRow != nullptr) {
                    const std::string format = tables.GetLocalString("dialog_txt_01");
                    std::string joined;
                    // A flag rather than a test for empty text, because the first reward may
                    // itself format to nothing and still needs a comma after it.
                    bool first = true;
                    for (const Message* reward : Records(*context.taskRow, "Reward")) {
                        if (!first) joined += ",";
                        first = false;
                        // Argument 0 is the count and argument 1 the item name: with a format of
                        // "{1} x{0}", 2 of A and 5 of B would give "A x2,B x5".
                        joined += CompositeFormat::Format(
                            format, {platform::TextForm::Format(IntColumn(*reward, "count")), itemName(IntColumn(*reward, "id"))});
                    }
                    text = std::move(joined);
                }
                break;
            case 502:
                if (context.taskRow != nullptr) {
                    // Swaps the given row for the running task of the same type. When there is
                    // none, the task row becomes null, so a later 301 or 501 in the list gives
                    // empty text.
                    context.taskRow = runningByType(IntColumn(*context.taskRow, "Type"));
                    if (context.taskRow != nullptr) text = tables.GetLocalString(TextColumn(*context.taskRow, "Name"));
                }
                break;
            default: break;
        }
    }
    return result;
}

}  // namespace app
