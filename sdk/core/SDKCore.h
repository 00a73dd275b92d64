#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sdk/core/Names.h"
#include "sdk/core/SdkTypes.h"

namespace sdk {

// Requests to an SDK service: the service's base URL plus a path, the client id in the query and
// (for every method but GET) in the form, and an "Authorization: Bearer" header with the
// account's or the character's token. Query values are percent-encoded. Main thread only.
class SDKCore {
public:
    enum class Method : std::int32_t { Get = 0, Head = 1, Post = 2, Put = 3, Delete = 4, Patch = 5, Merge = 6, Options = 7, TCP = 8, UDP = 9 };
    static constexpr const char* Authorization = "Authorization";

    static void ORNResuest(Names::ServerName name, const std::string& path, Method method, SdkParams param,
                           RequestCallBack callBack, const std::optional<SdkHeaders>& header = std::nullopt);
    // With the account token; without one the callback fails at once and nothing is sent.
    static void ORNAccountRequest(Names::ServerName name, const std::string& path, Method method, SdkParams param,
                                  RequestCallBack callBack, const std::optional<SdkHeaders>& header = std::nullopt);
    // With the character token (GlobalUtil::sCharacterJwtToken).
    static void ORNCharacterRequest(Names::ServerName name, const std::string& path, Method method, SdkParams param,
                                    RequestCallBack callBack, const std::optional<SdkHeaders>& header = std::nullopt);
    static std::string CreateJWTToken(const std::string& token) { return "Bearer " + token; }
};

}  // namespace sdk
