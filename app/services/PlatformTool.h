#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Font;
}

namespace app {

// The platform's writable directory and the spacing of a text font.
class PlatformTool {
public:
    // The directory the client may write to: the engine's persistent data folder (the client runs as
    // the phone build, where that is the writable place).
    static std::string GetPlatformWritableDirectory();
    // Sets the font's normal character spacing; a missing font throws platform::NullReferenceException.
    static void SetNormalFontSpaceOffset(const std::shared_ptr<engine::Font>& fontAsset, std::int32_t charSpace);
};

}  // namespace app
