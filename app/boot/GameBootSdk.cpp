/*
 * Supplies account-SDK steps that do no sign-in work: each logs its own name through one shared
 * helper and returns normally. The start-up's device-identifier step therefore completes without
 * an SDK.
 */
#include "app/boot/GameBootSdk.h"

#include "app/services/TLog.h"

namespace app {

void GameBootSdk::NotInstalled(const char* step) {
    TLog::Log(std::string(step) + ": no account SDK is installed", TLog::TLOG_TYPE::GameBoot);
}

void GameBootSdk::VarifyGoogleAID() { NotInstalled("VarifyGoogleAID"); }
// Returns an empty string in place of an id; nothing is thrown, so the start-up goes on.
std::string GameBootSdk::VarifyAndroidID() {
    NotInstalled("VarifyAndroidID");
    return std::string();
}
void GameBootSdk::CreatNewUDID(const std::string&) { NotInstalled("CreatNewUDID"); }
// Empty here means that no id was obtained, not that the query failed.
std::string GameBootSdk::GetAnalyticsInstanceID() {
    NotInstalled("GetAnalyticsInstanceID");
    return std::string();
}
void GameBootSdk::V3SDKInit() { NotInstalled("V3SDKInit"); }
void GameBootSdk::GetServerEntrance() { NotInstalled("GetServerEntrance"); }
void GameBootSdk::CreateConnectToGameServer() { NotInstalled("CreateConnectToGameServer"); }
void GameBootSdk::AnonymousLogin() { NotInstalled("AnonymousLogin"); }
void GameBootSdk::AuthLogin() { NotInstalled("AuthLogin"); }
void GameBootSdk::CharacterLogin() { NotInstalled("CharacterLogin"); }
void GameBootSdk::AccountLogonSuccess() { NotInstalled("AccountLogonSuccess"); }

}  // namespace app
