/*
 * Maps signed sprite and member ids to NPC rows and reads type names and action lines from them.
 * Every row lookup by such an id goes through KeyOf, which drops the sign.
 */
#include "app/tables/NpcRows.h"

#include <limits>

#include "app/tables/TableRows.h"
#include "tables/task/Npc_type.pb.h"

namespace app {

using ExcelToProtobuf::Npc;

std::optional<std::int32_t> NpcRows::KeyOf(std::int64_t spriteOrMemberId) {
    // Negating INT64_MIN is undefined; every id beyond int32 has no row anyway.
    if (spriteOrMemberId < -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) ||
        spriteOrMemberId > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    // The bounds above are symmetric, so the negation cannot overflow and the result fits: -1005
    // gives 1005.
    return static_cast<std::int32_t>(spriteOrMemberId < 0 ? -spriteOrMemberId : spriteOrMemberId);
}

const Npc* NpcRows::Find(std::int64_t spriteOrMemberId) {
    const auto key = KeyOf(spriteOrMemberId);
    if (!key) return nullptr;
    return TableRows::Find<ExcelToProtobuf::Table_Npc>(*key);
}

// The sign is not checked, so 7 and -7 give the same answer.
bool NpcRows::IsCaptive(std::int64_t spriteId) {
    const Npc* row = Find(spriteId);
    return row != nullptr && row->type() == kCaptiveType;
}

std::optional<std::string> NpcRows::MemberTypeNameKey(std::int64_t memberId) {
    if (memberId >= 0) return std::string(kPlayerMemberType);
    const Npc* npc = Find(memberId);
    if (npc == nullptr) return std::nullopt;
    const auto* type = TableRows::Find<ExcelToProtobuf::Table_Npc_type>(npc->type());
    if (type == nullptr) return std::nullopt;
    return type->name();
}

std::optional<std::int32_t> NpcRows::ActionLine(const ExcelToProtobuf::Npc_action& action, std::uint32_t random) {
    // Must come before the modulo, which would divide by zero. With 3 lines, random 7 picks index
    // 1.
    if (action.dialog_size() == 0) return std::nullopt;
    return action.dialog(static_cast<int>(random % static_cast<std::uint32_t>(action.dialog_size())));
}

}  // namespace app
