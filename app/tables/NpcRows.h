#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tables/task/Npc.pb.h"
#include "tables/task/Npc_action.pb.h"

namespace app {

// The NPC lookups of the world map, the dialogues and the kingdom member lists. An NPC troop carries
// the negative of its Npc row id as its sprite id, an NPC kingdom member the same as its member id.
class NpcRows {
public:
    static constexpr std::int32_t kCaptiveType = 5;
    static constexpr const char* kPlayerMemberType = "player_type_name_1001";

    // The Npc key of a sprite or member id: its absolute value; none when that is outside int32.
    static std::optional<std::int32_t> KeyOf(std::int64_t spriteOrMemberId);
    // The NPC's row; null for an id without one (logged once per id).
    static const ExcelToProtobuf::Npc* Find(std::int64_t spriteOrMemberId);
    // Whether the troop is a captive NPC (Type 5); false without a row.
    static bool IsCaptive(std::int64_t spriteId);
    // The localisation key of a kingdom member's type: "player_type_name_1001" for a player (id 0 or
    // more), else the Name of the Npc_type row of its NPC's Type; none when a row is missing.
    static std::optional<std::string> MemberTypeNameKey(std::int64_t memberId);
    // The Table_Dialog id the troop says during the action: Dialog[random % its size]; none when the
    // action lists no line.
    static std::optional<std::int32_t> ActionLine(const ExcelToProtobuf::Npc_action& action, std::uint32_t random);
};

}  // namespace app
