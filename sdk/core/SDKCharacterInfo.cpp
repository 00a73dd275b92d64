#include "sdk/core/SDKCharacterInfo.h"

#include "sdk/core/Redactor.h"

namespace sdk {

std::string SDKCharacterInfo::ToString() const {
    return "CharacterId = " + CharacterId + "\nServerId = " + ServerId + "\nAllianceId = " + AllianceId +
           "\nAllianceName = " + AllianceName + "\nJWTToken = " + (JWTToken.empty() ? "" : Redactor::kMask) +
           "\nNickName = " + NickName + "\nIconUrl = " + IconUrl + "\nIconFrame = " + IconFrame + "\n";
}

}  // namespace sdk
