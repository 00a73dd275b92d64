/*
 * Translates between layer names and numbers through one table indexed by layer number, and packs
 * layers into 32-bit masks.
 */
#include "platform/engine/LayerMask.h"

#include <array>

namespace engine {

namespace {

// Nine entries are listed, so slots 9 to 31 are null; both lookups test for null before treating a
// slot as text.
constexpr std::array<const char*, 32> kNames = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "WalkableObject",
};

}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    if (name.empty()) return -1;
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] != nullptr && name == kNames[i]) return static_cast<int>(i);
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= static_cast<int>(kNames.size()) || kNames[static_cast<std::size_t>(layer)] == nullptr) {
        return {};
    }
    return kNames[static_cast<std::size_t>(layer)];
}

std::uint32_t LayerMask::GetMask(std::initializer_list<const char*> names) {
    std::uint32_t mask = 0;
    for (const char* n : names) {
        if (n == nullptr) continue;
        const int layer = NameToLayer(n);
        // An unknown name's -1 must not reach the shift; "Water" and "UI" give 16 | 32 = 48.
        if (layer >= 0) mask |= std::uint32_t{1} << layer;
    }
    return mask;
}

bool LayerMask::Contains(std::uint32_t mask, int layer) {
    // A shift outside 0 to 31 would be undefined.
    if (layer < 0 || layer > 31) return false;
    return (mask >> layer) & 1u;
}

}  // namespace engine
