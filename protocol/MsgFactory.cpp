/*
 * Maps numeric message codes to protobuf message types and creates empty messages from them.
 * MSG_CODE_LIST is expanded twice, into names (kEntries) and creator functions (kCreators), and
 * the two arrays match by index. The constructor joins them with the prototypes from protobuf's
 * generated pool into byCode_, a table indexed directly by code, which the create calls read. Name
 * lookups search kEntries instead, so they work without a slot in that table.
 */
#include "protocol/MsgFactory.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <string>

#include "protocol/MsgCode.h"

// A package whose schema is part of the build gets creators that allocate each message together
// with its shared count (one allocation per received message instead of two). A package that
// is not built yet falls back to the descriptor pool alone.
#if __has_include("public_structs.pb.h")
#include "public_structs.pb.h"
// The suffix after MSG_CREATOR_ must match the Word column of the code list, because kCreators
// picks the macro by pasting that word. A new Word in the list needs its own pair of definitions
// here, or kCreators won't compile.
#define MSG_CREATOR_Structs(Name) &MakeShared<::msg::structs::Name>
#else
// The argument is dropped, so the missing message class is never named and the code still
// compiles; CreateShared then falls back to the prototype.
#define MSG_CREATOR_Structs(Name) nullptr
#endif
#if __has_include("login.pb.h")
#include "login.pb.h"
#define MSG_CREATOR_Login(Name) &MakeShared<::msg::login::Name>
#else
#define MSG_CREATOR_Login(Name) nullptr
#endif
#if __has_include("inner_city.pb.h")
#include "inner_city.pb.h"
#define MSG_CREATOR_Innercity(Name) &MakeShared<::msg::innercity::Name>
#else
#define MSG_CREATOR_Innercity(Name) nullptr
#endif
#if __has_include("item.pb.h")
#include "item.pb.h"
#define MSG_CREATOR_Item(Name) &MakeShared<::msg::item::Name>
#else
#define MSG_CREATOR_Item(Name) nullptr
#endif
#if __has_include("troop.pb.h")
#include "troop.pb.h"
#define MSG_CREATOR_Troop(Name) &MakeShared<::msg::troop::Name>
#else
#define MSG_CREATOR_Troop(Name) nullptr
#endif
#if __has_include("battle.pb.h")
#include "battle.pb.h"
#define MSG_CREATOR_Battle(Name) &MakeShared<::msg::battle::Name>
#else
#define MSG_CREATOR_Battle(Name) nullptr
#endif
#if __has_include("city.pb.h")
#include "city.pb.h"
#define MSG_CREATOR_City(Name) &MakeShared<::msg::city::Name>
#else
#define MSG_CREATOR_City(Name) nullptr
#endif
#if __has_include("kingdom.pb.h")
#include "kingdom.pb.h"
#define MSG_CREATOR_Kingdom(Name) &MakeShared<::msg::kingdom::Name>
#else
#define MSG_CREATOR_Kingdom(Name) nullptr
#endif
#if __has_include("task.pb.h")
#include "task.pb.h"
#define MSG_CREATOR_Task(Name) &MakeShared<::msg::task::Name>
#else
#define MSG_CREATOR_Task(Name) nullptr
#endif
#if __has_include("chat.pb.h")
#include "chat.pb.h"
#define MSG_CREATOR_Chat(Name) &MakeShared<::msg::chat::Name>
#else
#define MSG_CREATOR_Chat(Name) nullptr
#endif
#if __has_include("email.pb.h")
#include "email.pb.h"
#define MSG_CREATOR_Email(Name) &MakeShared<::msg::email::Name>
#else
#define MSG_CREATOR_Email(Name) nullptr
#endif
#if __has_include("player.pb.h")
#include "player.pb.h"
#define MSG_CREATOR_Player(Name) &MakeShared<::msg::player::Name>
#else
#define MSG_CREATOR_Player(Name) nullptr
#endif
#if __has_include("map.pb.h")
#include "map.pb.h"
#define MSG_CREATOR_Map(Name) &MakeShared<::msg::map::Name>
#else
#define MSG_CREATOR_Map(Name) nullptr
#endif

namespace msg {
namespace {

// One row of the code list. The views point at string literals, so they stay valid for the whole
// run.
struct CodeEntry {
    std::int32_t code;
    std::string_view member;
    std::string_view type;
};

// The macro builds both names from one row: (Login, login, Foo, 5) would become code 5,
// "Msg_Login_Foo" and "msg.login.Foo".
constexpr CodeEntry kEntries[] = {
#define MSG_CODE_ENTRY(Word, package, Name, code) {code, "Msg_" #Word "_" #Name, "msg." #package "." #Name},
    MSG_CODE_LIST(MSG_CODE_ENTRY)
#undef MSG_CODE_ENTRY
};

// Strictly ascending order is what the binary search in Find relies on; it also rules out two
// messages sharing a code. Checked at compile time.
constexpr bool SortedByCode() {
    for (std::size_t i = 1; i < std::size(kEntries); ++i) {
        if (kEntries[i - 1].code >= kEntries[i].code) return false;
    }
    return true;
}
static_assert(SortedByCode(), "the code list is kept in ascending order without repeats");
// With the list sorted, the last code is the largest, so this one test keeps the constructor from
// writing past the end of byCode_.
static_assert(kEntries[std::size(kEntries) - 1].code <= MsgFactory::kMaxCode);

// Returns the base pointer so that creators for all message types have the same signature and fit
// in one array.
template <class T>
std::shared_ptr<google::protobuf::Message> MakeShared() {
    return std::make_shared<T>();
}

// Same list, same order as kEntries: index i means the same message in both, and the constructor
// depends on it.
constexpr MsgFactory::SharedCreator kCreators[] = {
#define MSG_CODE_CREATOR(Word, package, Name, code) MSG_CREATOR_##Word(Name),
    MSG_CODE_LIST(MSG_CODE_CREATOR)
#undef MSG_CODE_CREATOR
};
static_assert(std::size(kCreators) == std::size(kEntries));

const CodeEntry* Find(std::int32_t code) {
    auto it = std::lower_bound(std::begin(kEntries), std::end(kEntries), code,
                               [](const CodeEntry& e, std::int32_t c) { return e.code < c; });
    // lower_bound gives the first entry not below the code, which for an unlisted code is a larger
    // one or the end; both mean not found.
    if (it == std::end(kEntries) || it->code != code) return nullptr;
    return &*it;
}

}  // namespace

// One slot for each code from 0 to kMaxCode inclusive, hence the + 1.
MsgFactory::MsgFactory() : byCode_(static_cast<std::size_t>(kMaxCode) + 1) {
    const auto* pool = google::protobuf::DescriptorPool::generated_pool();
    auto* factory = google::protobuf::MessageFactory::generated_factory();
    for (std::size_t i = 0; i < std::size(kEntries); ++i) {
        const auto& e = kEntries[i];
        // The generated pool knows only schemas linked into the program. A type it lacks gets
        // neither prototype nor creator, so its code can't be created although its names still
        // resolve.
        const auto* descriptor = pool->FindMessageTypeByName(std::string(e.type));
        if (descriptor == nullptr) continue;  // package not built yet
        // The prototype belongs to the generated factory and must not be deleted.
        byCode_[static_cast<std::size_t>(e.code)] = {factory->GetPrototype(descriptor), kCreators[i]};
    }
}

const MsgFactory& MsgFactory::Instance() {
    // Built on the first call; C++ makes this initialization happen once even with several
    // threads. The table is const afterwards, so lookups need no lock.
    static const MsgFactory instance;
    return instance;
}

const google::protobuf::Message* MsgFactory::Prototype(std::int32_t code) const {
    // The code may come from outside the list, so it is checked before being used as an index.
    if (code < 0 || code > kMaxCode) return nullptr;
    return byCode_[static_cast<std::size_t>(code)].prototype;
}

// The caller owns the new message. Null means the code is out of range or has no linked message
// type.
std::unique_ptr<google::protobuf::Message> MsgFactory::Create(std::int32_t code) const {
    const auto* prototype = Prototype(code);
    if (prototype == nullptr) return nullptr;
    return std::unique_ptr<google::protobuf::Message>(prototype->New());
}

std::shared_ptr<google::protobuf::Message> MsgFactory::CreateShared(std::int32_t code) const {
    if (code < 0 || code > kMaxCode) return nullptr;
    const auto& slot = byCode_[static_cast<std::size_t>(code)];
    // The creator is preferred because make_shared needs one allocation; the path below allocates
    // the message and its shared count separately.
    if (slot.creator != nullptr) return slot.creator();
    if (slot.prototype == nullptr) return nullptr;
    return std::shared_ptr<google::protobuf::Message>(slot.prototype->New());
}

// An unlisted code gives an empty view rather than an error, as in TypeName.
std::string_view MsgFactory::CodeName(std::int32_t code) {
    const auto* e = Find(code);
    return e ? e->member : std::string_view{};
}

std::string_view MsgFactory::TypeName(std::int32_t code) {
    const auto* e = Find(code);
    return e ? e->type : std::string_view{};
}

}  // namespace msg
