#include "protocol/MsgFactory.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <string>

#include "protocol/MsgCode.h"

namespace msg {
namespace {

struct CodeEntry {
    std::int32_t code;
    std::string_view member;
    std::string_view type;
};

constexpr CodeEntry kEntries[] = {
#define MSG_CODE_ENTRY(Word, package, Name, code) {code, "Msg_" #Word "_" #Name, "msg." #package "." #Name},
    MSG_CODE_LIST(MSG_CODE_ENTRY)
#undef MSG_CODE_ENTRY
};

constexpr bool SortedByCode() {
    for (std::size_t i = 1; i < std::size(kEntries); ++i) {
        if (kEntries[i - 1].code >= kEntries[i].code) return false;
    }
    return true;
}
static_assert(SortedByCode(), "the code list is kept in ascending order without repeats");
static_assert(kEntries[std::size(kEntries) - 1].code <= MsgFactory::kMaxCode);

const CodeEntry* Find(std::int32_t code) {
    auto it = std::lower_bound(std::begin(kEntries), std::end(kEntries), code,
                               [](const CodeEntry& e, std::int32_t c) { return e.code < c; });
    if (it == std::end(kEntries) || it->code != code) return nullptr;
    return &*it;
}

}  // namespace

MsgFactory::MsgFactory() : byCode_(static_cast<std::size_t>(kMaxCode) + 1, nullptr) {
    const auto* pool = google::protobuf::DescriptorPool::generated_pool();
    auto* factory = google::protobuf::MessageFactory::generated_factory();
    for (const auto& e : kEntries) {
        const auto* descriptor = pool->FindMessageTypeByName(std::string(e.type));
        if (descriptor == nullptr) continue;  // package not built yet
        byCode_[static_cast<std::size_t>(e.code)] = factory->GetPrototype(descriptor);
    }
}

const MsgFactory& MsgFactory::Instance() {
    static const MsgFactory instance;
    return instance;
}

const google::protobuf::Message* MsgFactory::Prototype(std::int32_t code) const {
    if (code < 0 || code > kMaxCode) return nullptr;
    return byCode_[static_cast<std::size_t>(code)];
}

std::unique_ptr<google::protobuf::Message> MsgFactory::Create(std::int32_t code) const {
    const auto* prototype = Prototype(code);
    if (prototype == nullptr) return nullptr;
    return std::unique_ptr<google::protobuf::Message>(prototype->New());
}

std::string_view MsgFactory::CodeName(std::int32_t code) {
    const auto* e = Find(code);
    return e ? e->member : std::string_view{};
}

std::string_view MsgFactory::TypeName(std::int32_t code) {
    const auto* e = Find(code);
    return e ? e->type : std::string_view{};
}

}  // namespace msg
