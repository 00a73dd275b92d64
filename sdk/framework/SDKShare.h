#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "sdk/framework/SDKBase.h"

namespace kmw {

// The sharing facade: each operation forwards to the provider of its platform. Before Bootstrap
// has run a given callback receives (Error, "SDKShare Not Support!"); in the editor (OK, "{}");
// without a provider nothing happens and the callback is not called. A provider's failure (such
// as a share address that is not an absolute URI) is caught here and reported through the
// callback once, or logged when there is none. Main thread only.
class SDKShare : public SDKBase {
public:
    enum class Platform : std::int32_t { Facebook = 1, GooglePlay = 2, WeiXin = 3, QQ = 4, WeiBo = 5 };
    enum class ResultCode : std::int32_t { OK = 1, Error = 2 };
    using ShareCallBack = std::function<void(ResultCode code, const std::string& msg)>;

    static const char* PlatformName(Platform platform);
    static void Bootstrap();
    static std::shared_ptr<SDKShare> inst();

    static void Init(Platform platform, ShareCallBack cb, const std::string& a, const std::string& b, bool debugMode);
    static void ShareText(Platform platform, const std::string& title, const std::string& description, bool flag,
                          ShareCallBack cb, const std::string& contentUrl, const std::string& imageWebUrl,
                          const std::string& userId);
    static void ShareFaceBookString(Platform platform, const std::string& title, const std::string& description,
                                    const std::string& contentUrl, const std::string& userId, ShareCallBack cb);
    static void ShareLinkUrl(Platform platform, const std::string& title, const std::string& description,
                             const std::string& url, bool flag, ShareCallBack cb, const std::string& imageWebUrl,
                             const std::string& userId);
    static void ShareImage(Platform platform, const std::string& imagePath, bool flag, ShareCallBack cb,
                           const std::string& message, const std::string& userId);
    static void Request(Platform platform, const std::string& message, ShareCallBack cb, const std::string& title,
                        std::int32_t actionType, const std::string& objectId, const std::string& listTo,
                        const std::string& listFilters, const std::string& listExcludeIds, std::int32_t maxRecipients,
                        const std::string& data);
    static void Invite(Platform platform, const std::string& appUrl, const std::string& imageUrl, ShareCallBack cb);
    static void GetFriendsList(Platform platform, ShareCallBack cb);
    static void DoAPI(Platform platform, const std::string& query, std::int32_t methodType, ShareCallBack cb,
                      const std::string& jsonData);
};

}  // namespace kmw
