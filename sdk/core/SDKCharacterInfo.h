#pragma once

#include <cstdint>
#include <string>

namespace sdk {

// The game's character record that V3SDKManager keeps; the sign-in flow stores it.
struct SDKCharacterInfo {
    std::string CharacterId;
    std::string CharacterName;
    std::string ServerId;
    std::int32_t CharacterLevel = 1;
};

}  // namespace sdk
