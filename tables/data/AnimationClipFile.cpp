/*
 * Removes models with an out-of-range sub-mesh count from the record in place and reports each
 * one.
 */
#include "tables/data/AnimationClipFile.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace tables {

void AnimationClipFile::Validate(msg::client::AnimationClipData& record, ClientDataReport& report) {
    // Collected first, because erasing from the map inside the loop would invalidate its iterator.
    std::vector<std::pair<std::string, std::int32_t>> dropped;
    for (const auto& [model, clips] : record.anims()) {
        if (clips.submeshcount() < 0 || clips.submeshcount() > kMaxSubMeshes) {
            dropped.emplace_back(model, clips.submeshcount());
        }
    }
    // The map has no fixed iteration order; sorting makes the notes come out alike on each run.
    std::sort(dropped.begin(), dropped.end());
    for (const auto& [model, count] : dropped) {
        report.Note("model " + model + " has " + std::to_string(count) + " sub-meshes");
        record.mutable_anims()->erase(model);
    }
}

}  // namespace tables
