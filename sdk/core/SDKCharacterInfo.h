#pragma once

#include <cstdint>
#include <string>

namespace sdk {

// The game's character record that V3SDKManager keeps; SDKAuth::SetCharacterInfo stores it.
struct SDKCharacterInfo {
    std::string CharacterId;
    std::string ServerId;
    std::string AllianceId;
    std::string AllianceName;
    std::string JWTToken;
    std::string NickName;
    std::string IconUrl;
    std::string IconFrame;
    std::string ZoneName;
    std::int64_t CharacterLevel = 1;
    // The name that push registration reports.
    std::string CharacterName;

    // One field a line (the token masked); ZoneName and CharacterLevel are not written.
    std::string ToString() const;
};

}  // namespace sdk
