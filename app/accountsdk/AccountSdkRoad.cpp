/*
 * Takes the player from the device's identity to a logged-in character. AnonymousLogin signs in
 * through signIn_, and OnSignIn stores the account id and publishes AnonymousLogin_Success;
 * AuthLogin and CharacterLogin then send their requests over the connection that
 * CreateConnectToGameServer opens. These steps do not call one another: the caller keeps their
 * order, and they share data through GameBoot's static fields. The gate port and client address
 * among them come from AccountSdkBoot::OnEntrance, so the entrance has to be answered first.
 */
#include "app/accountsdk/AccountSdkRoad.h"

#include <cstdint>
#include <memory>

#include "app/boot/AccountServiceSettings.h"
#include "app/boot/GameBoot.h"
#include "app/network/NetworkManager.h"
#include "app/services/TLog.h"
#include "app/state/GameInstance.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "login.pb.h"
#include "platform/engine/NetworkReachability.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/runtime/TextParser.h"
#include "protocol/MsgCode.h"
#include "sdk/core/SDKAuth.h"
#include "sdk/core/SDKAuthInitparameter.h"
#include "sdk/core/SDKCharacterInfo.h"
#include "sdk/device/CVOpenUDID.h"
#include "sdk/device/Foundation.h"
#include "sdk/framework/SDKAnalytics.h"

namespace app {
namespace {

// The SDK's anonymous sign-in: the device-bound account, asking for the account's characters.
void SdkSignIn(const std::string& user, const std::string& password, AccountSdkRoad::SignInAnswer answer) {
    // The same id serves as account name and device id, which ties the account to the device.
    sdk::SDKAuthInitparameter param;
    param.Platform = sdk::LoginPlatform::Anonymous;
    param.Account = user;
    param.Password = password;
    param.Udid = user;
    sdk::SDKAuth::InitAndLoginV3(
        param,
        [answer](sdk::SDKAuth::AuthV3CallbackCode code, const std::string& message, const std::optional<std::string>& data) {
            answer(static_cast<int>(code), message, data);
        },
        true);
}

// The result is only logged, and collection is switched on after an OK; a failure here does not
// touch the sign-in.
void OnAnalytics(kmw::SDKAnalytics::ResultCode code, const std::string& message, const std::shared_ptr<platform::Object>&) {
    TLog::Log("Analytics init: " + std::string(code == kmw::SDKAnalytics::ResultCode::OK ? "OK" : "Error") + " " + message,
              TLog::TLOG_TYPE::GameBoot);
    if (code == kmw::SDKAnalytics::ResultCode::OK) {
        kmw::SDKAnalytics::SetAnalyticsCollectionEnabled(kmw::SDKAnalytics::Mode::Facebook, true);
    }
}

// Without a reachable network the text is empty, and AuthLogin sends it that way.
std::string NetworkTypeText() {
    switch (engine::GetInternetReachability()) {
        case engine::NetworkReachability::ReachableViaCarrierDataNetwork: return "wwan";
        case engine::NetworkReachability::ReachableViaLocalAreaNetwork: return "wifi";
        default: return std::string();
    }
}

}  // namespace

AccountSdkRoad::AccountSdkRoad() : signIn_(&SdkSignIn) {}

// Being static, this has no object whose VarifyAndroidID it could call, so an id not yet stored is
// obtained through GameBoot.
std::string AccountSdkRoad::GetAndroidID() {
    const std::string stored = engine::PlayerPrefs::GetString(GameBoot::LOGO_KEY_ANDROID_ID);
    if (!stored.empty()) return stored;
    return GameBoot::VarifyAndroidID();
}

std::string AccountSdkRoad::GetADID() { return engine::PlayerPrefs::GetString(GameBoot::LOGO_KEY_ADID); }
std::string AccountSdkRoad::GetGAID() { return engine::PlayerPrefs::GetString(GameBoot::LOGO_KEY_GAID); }

// With Android id "A1", device identifier "D2" and suffix "x" the result is "v2@A1@D2x@0077": the
// suffix follows the identifier without a separator, and with none stored the text is
// "v2@A1@D2@0077". The cached text is returned until CreatNewUDID clears it.
std::string AccountSdkRoad::GetUDID() {
    if (!GameBoot::m_UDID.empty()) return GameBoot::m_UDID;
    GameBoot::m_UDID = "v2@" + GetAndroidID() + "@" + sdk::Foundation::DeviceUniqueIdentifier() +
                       engine::PlayerPrefs::GetString(kUdidSuffixKey) + "@0077";
    return GameBoot::m_UDID;
}

void AccountSdkRoad::CreateConnectToGameServer() {
    NetworkManager::Instance().CreateConnect(NetworkType::GameServer, GameBoot::fastestIP.value_or(std::string()),
                                             GameBoot::gate_port);
}

void AccountSdkRoad::AnonymousLogin() {
    // This is the SDK's own device id, not the composed GetUDID. AuthLogin sends the same id and
    // password, and the two must stay equal to name one account.
    const std::string udid = sdk::CVOpenUDID::GetUDID();
    TLog::Log("AnonymousLogin: signing in to the account service", TLog::TLOG_TYPE::GameBoot);
    // OnSignIn is static, so the callback holds no pointer to this object and can arrive after the
    // call has returned.
    signIn_(udid, AccountServiceSettings::Instance().anonymousPassword, &AccountSdkRoad::OnSignIn);
    // Without waiting for the sign-in: the social-network analytics (nothing follows without one).
    kmw::SDKAnalytics::Init(kmw::SDKAnalytics::Mode::Facebook, &OnAnalytics, "", "", "", false, {});
}

void AccountSdkRoad::OnSignIn(int code, const std::string& message, const std::optional<std::string>& data) {
    if (code != 0) {
        GameInstance::Instance().ShowTipNoLocal("SDKAuth InitAndLoginV3 Error:\n " + message);
        return;
    }
    const auto pairs = PairScan(data.value_or(std::string()));
    if (!pairs) return;
    // PairScan sees only quoted values, so the id is read from its text form and converted. 64
    // bits are needed for ids such as 5000000000, which do not fit in 32.
    const auto found = pairs->find("account_id_str");
    if (found == pairs->end()) return;
    std::int64_t id = 0;
    if (!platform::TextParser::TryParseInt64(found->second, id)) return;
    // Stored before the event goes out, so that listeners already find the new id.
    GameBoot::AccountId = id;
    core::EventManager::Instance().Publish(core::AnonymousLogin_Success);
}

void AccountSdkRoad::AuthLogin() {
    auto request = std::make_shared<msg::login::AuthReq>();
    request->set_type("anonymous");
    request->set_user(sdk::CVOpenUDID::GetUDID());
    request->set_password(AccountServiceSettings::Instance().anonymousPassword);
    // The sub-message belongs to the request; the pointer is only valid while the request lives.
    auto* info = request->mutable_clientinfo();
    info->set_open_udid(sdk::CVOpenUDID::GetGUID());
    // Every platform name other than "Android" is reported as IOS.
    info->set_platform(sdk::Foundation::PlatformName() == "Android" ? "ANDROID" : "IOS");
    info->set_bundle_id(sdk::Foundation::BundleIdentifier());
    info->set_app_version(GameBoot::GameClientVersion());
    info->set_os_version(sdk::Foundation::GetOperatingSystem());
    info->set_device_name(sdk::Foundation::GetDeviceModel());
    info->set_publisher_channel("gplay");
    info->set_locale_country(sdk::Foundation::LocaleCountryCode());
    info->set_locale_language(sdk::Foundation::LocaleLanguageCode());
    // Known from the entrance answer; empty when none has been accepted yet.
    info->set_ip(GameBoot::clientIp.value_or(std::string()));
    info->set_google_aid(GetGAID());
    info->set_android_id(GetADID());
    info->set_network_type(NetworkTypeText());
    info->set_new_open_udid(GetUDID());
    info->set_firebase_instance_id(GameBoot::m_AnalyticsInstanceID.value_or(std::string()));
    NetworkManager::Instance().SendPB(msg::MsgCode::Msg_Login_AuthReq, request, NetworkType::GameServer);
}

void AccountSdkRoad::CharacterLogin() {
    auto request = std::make_shared<msg::login::LoginReq>();
    request->set_pid(GameBoot::CharacterId);
    request->set_sid(GameBoot::ServerId);
    // Saved before the request is sent, so the stored ids name the last character tried, even if
    // the server refuses it.
    engine::PlayerPrefs::SetString("Save_PlayerID", std::to_string(GameBoot::CharacterId));
    engine::PlayerPrefs::SetString("Save_ServerID", std::to_string(GameBoot::ServerId));
    NetworkManager::Instance().SendPB(msg::MsgCode::Msg_Login_LoginReq, request, NetworkType::GameServer);
}

void AccountSdkRoad::AccountLogonSuccess() {
    sdk::SDKCharacterInfo info;
    info.CharacterId = std::to_string(GameBoot::CharacterId);
    info.ServerId = std::to_string(GameBoot::ServerId);
    // The callback is empty because nothing here depends on the outcome of the report.
    sdk::SDKAuth::SetCharacterInfo(info, [](sdk::SDKAuth::AuthV3CallbackCode, const std::string&, const std::optional<std::string>&) {});
}

}  // namespace app
