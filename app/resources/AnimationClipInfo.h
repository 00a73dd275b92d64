#pragma once

#include <cstdint>

namespace app {

// One baked clip as the crowd renderer reads it; filled by ResourceManager::GetAnimationInfo.
struct AnimationClipInfo {
    std::int32_t startFrame = 0;
    std::int32_t animFrameCount = 0;
    float animLen = 0.0f;
};

}  // namespace app
