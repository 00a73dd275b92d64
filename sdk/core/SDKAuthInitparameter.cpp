#include "sdk/core/SDKAuthInitparameter.h"

#include <utility>

namespace sdk {
namespace {

constexpr std::pair<LoginPlatform, const char*> kNames[] = {
    {LoginPlatform::Default, "Default"},
    {LoginPlatform::Facebook, "Facebook"},
    {LoginPlatform::Apple, "Apple"},
    {LoginPlatform::GooglePlusV3, "GooglePlusV3"},
    {LoginPlatform::HuaweiHms, "HuaweiHms"},
    {LoginPlatform::OpenWeixin, "OpenWeixin"},
    {LoginPlatform::Anonymous, "Anonymous"},
    {LoginPlatform::Phone, "Phone"},
    {LoginPlatform::Email, "Email"},
    {LoginPlatform::Line, "Line"},
    {LoginPlatform::Twitter, "Twitter"},
    {LoginPlatform::OneClickLogin, "OneClickLogin"},
    {LoginPlatform::GooglePlayGames, "GooglePlayGames"},
    {LoginPlatform::Android, "Android"},
    {LoginPlatform::XiaoMi, "XiaoMi"},
    {LoginPlatform::Oppo, "Oppo"},
    {LoginPlatform::NineGame, "NineGame"},
    {LoginPlatform::Unknown, "Unknown"},
};

std::string JsonText(const std::optional<nlohmann::json>& value) {
    if (!value) return std::string();
    return value->dump();
}

}  // namespace

std::string LoginPlatformName(LoginPlatform platform) {
    for (const auto& [p, name] : kNames) {
        if (p == platform) return name;
    }
    return std::to_string(static_cast<std::int32_t>(platform));
}

std::optional<LoginPlatform> LoginPlatformFromName(const std::string& name) {
    for (const auto& [p, n] : kNames) {
        if (name == n) return p;
    }
    return std::nullopt;
}

std::string SDKAuthInitparameter::ToString() const {
    // The Twitter app key is its client secret.
    constexpr const char* kMask = "***";
    return "Platform: " + LoginPlatformName(Platform) + ", ClientInfo: " + JsonText(ClientInfo) +
           ", Account: " + Account + ", Password: " + (Password.empty() ? "" : kMask) + ", Udid: " + Udid +
           ", AppId: " + AppId + ", AppKey: " + (Platform == LoginPlatform::Twitter && !AppKey.empty() ? kMask : AppKey) + ", IsoCountryCode: " + IsoCountryCode +
           ", Permissions: " + Permissions + ", Phone: " + Phone + ", Code: " + (Code.empty() ? "" : kMask) +
           ", MailAddress: " + MailAddress + ", BoundSns: " + BoundSns + ", RedirectURL: " + RedirectURL +
           ", UniversalLink: " + UniversalLink;
}

}  // namespace sdk
