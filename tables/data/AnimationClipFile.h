#pragma once

#include <cstdint>

#include "tables/data/ClientDataReport.h"
#include "tables/data/client.pb.h"

namespace tables {

// Limits of the baked animation clip file ("acd", msg::client::AnimationClipData).
//
// A troop keeps room for 8 sub-meshes per soldier type, so a model whose subMeshCount lies outside
// 0 to 8 is dropped (noted in the report): asking for it then finds no model, as for any model the
// file lacks. Pure functions; any thread.
class AnimationClipFile {
public:
    static constexpr std::int32_t kMaxSubMeshes = 8;
    static constexpr std::int32_t kClipCount = 6;  // Idle, Walk, Run, Attack, Damage, Death

    static void Validate(msg::client::AnimationClipData& record, ClientDataReport& report);
};

}  // namespace tables
