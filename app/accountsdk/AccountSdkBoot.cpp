/*
 * Fills in the device ids kept in PlayerPrefs, starts the SDK and turns its entrance answer into
 * gate addresses. GetServerEntrance hands OnEntrance to the SDK as the callback; OnEntrance reads
 * the answer's text through PairScan, stores the port and client address in GameBoot, and starts a
 * coroutine that resolves the host over several frames. The coroutine reports by publishing
 * GetServerEntance, so callers pick the outcome up from that event and from GameBoot's static
 * fields. V3SDKInit likewise answers later, through an event or a tip.
 */
#include "app/accountsdk/AccountSdkBoot.h"

#include <cstdint>
#include <future>
#include <memory>

#include "app/accountsdk/EntranceAddresses.h"
#include "app/boot/AccountServiceSettings.h"
#include "app/boot/GameBoot.h"
#include "app/network/NetworkManager.h"
#include "app/state/GameInstance.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/runtime/TextParser.h"
#include "sdk/core/Redactor.h"
#include "sdk/core/SdkSettings.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/device/ForegroundChangeTool.h"
#include "sdk/device/Foundation.h"
#include "sdk/framework/FrameworkHooks.h"
#include "sdk/login/SDKLoginSettings.h"
#include "sdk/services/FirebasePushProxy.h"

namespace app {
namespace {

using Future = std::shared_ptr<std::future<NetworkManager::AddressList>>;

// A zero timeout only polls, so the routine can yield a frame instead of blocking the main thread.
bool Ready(const Future& f) { return f->wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

// get() rethrows whatever the lookup threw. Turned into no value here, a failed lookup and one
// without a result take the same path. A std::future gives its result once, so each one is taken a
// single time.
NetworkManager::AddressList Take(const Future& f) {
    try {
        return f->get();
    } catch (...) {
        return std::nullopt;
    }
}

// A member of an empty helper, not a free function: clang cannot build a free or static coroutine
// when -fsanitize=function meets coverage instrumentation (the fuzz build).
struct GateRoutines {
    engine::Routine ResolveAndPublish(std::string host) const;
};

// Resolves the gate host (and the fallback host when that yields nothing), then publishes the list.
engine::Routine GateRoutines::ResolveAndPublish(std::string host) const {
    Future first;
    try {
        first = std::make_shared<std::future<NetworkManager::AddressList>>(NetworkManager::Instance().ResolveDomain(host));
    } catch (...) {
    }
    NetworkManager::AddressList addresses;
    if (first) {
        while (!Ready(first)) co_await engine::Wait::NextFrame();
        addresses = Take(first);
    }
    // Only a missing value leads to the fallback host; a list that is present but empty counts as
    // an answer.
    if (!addresses) {
        Future fallback;
        try {
            fallback = std::make_shared<std::future<NetworkManager::AddressList>>(
                NetworkManager::Instance().ResolveDomain(AccountServiceSettings::Instance().fallbackGateHost));
        } catch (...) {
        }
        if (fallback) {
            while (!Ready(fallback)) co_await engine::Wait::NextFrame();
            addresses = Take(fallback);
        }
    }
    std::shared_ptr<EntranceAddresses> list;
    if (addresses) {
        list = std::make_shared<EntranceAddresses>();
        list->addresses = *addresses;
    }
    // Published on success and failure alike, so a listener must check the list for null.
    core::EventManager::Instance().Publish(core::GetServerEntance, list);
}

}  // namespace

// The id arrives later through the callback, so the stored value stays empty until then.
void AccountSdkBoot::VarifyGoogleAID() {
    if (!engine::PlayerPrefs::GetString(GameBoot::LOGO_KEY_GAID).empty()) return;
    sdk::Foundation::RequestGoogleAdvertisingIDAsync(
        [](const std::string& id) { engine::PlayerPrefs::SetString(GameBoot::LOGO_KEY_GAID, id); });
}

std::string AccountSdkBoot::VarifyAndroidID() {
    const std::string stored = engine::PlayerPrefs::GetString(GameBoot::LOGO_KEY_ANDROID_ID);
    if (!stored.empty()) return stored;
    const auto ids = sdk::Foundation::OpenUUIDs();
    engine::PlayerPrefs::SetString(GameBoot::LOGO_KEY_ANDROID_ID, ids.front());
    return ids.front();
}

// The cached id is cleared last, so the next AccountSdkRoad::GetUDID composes one from the suffix
// just stored; otherwise the old id would stay in use.
void AccountSdkBoot::CreatNewUDID(const std::string& suffix) {
    engine::PlayerPrefs::SetString(kUdidSuffixKey, suffix);
    engine::PlayerPrefs::Save();
    GameBoot::m_UDID.clear();
}

std::string AccountSdkBoot::GetAnalyticsInstanceID() {
    // No app-analytics service on this platform: the id stays empty.
    GameBoot::m_AnalyticsInstanceID = std::string();
    return *GameBoot::m_AnalyticsInstanceID;
}

void AccountSdkBoot::Bootstrap() {
    sdk::ForegroundChangeTool::BootstrapInit();
    sdk::FirebasePushProxy::BootstrapInit();
    // The analytics, sharing, helper and debug modules register with the framework before any scene.
    kmw::FrameworkHooks::RunStartupHooks();
}

void AccountSdkBoot::ApplySettings() {
    const auto& account = AccountServiceSettings::Instance();
    auto& settings = sdk::SdkSettings::Instance();
    if (!account.caFile.empty()) settings.caFile = account.caFile;
    // The sign-in and AuthReq give the account service one anonymous password.
    sdk::SDKLoginSettings::Instance().anonymousPassword = account.anonymousPassword;
    sdk::Redactor::AddSecret(account.clientKey);
    sdk::Redactor::AddSecret(account.anonymousPassword);
}

void AccountSdkBoot::V3SDKInit() {
    // The settings go in before Init, so the secrets are already registered with the redactor when
    // the SDK starts.
    ApplySettings();
    sdk::V3SDKManager::Instance().Init(
        GameBoot::sdkAPPInfo,
        [](bool success, const std::string& message, const std::optional<std::string>&) {
            if (success) {
                core::EventManager::Instance().Publish(core::SDKInitOK);
            } else {
                GameInstance::Instance().ShowTipNoLocal("V3SDKManager Init Error:\n " + message);
            }
        },
        nullptr);
}

void AccountSdkBoot::GetServerEntrance() { sdk::V3SDKManager::Instance().GetEntrance(&AccountSdkBoot::OnEntrance, ""); }

// Walks from quote to quote and tests whether the quoted piece is a key followed by a quoted
// value. In {"a":"b","n":5} the key a ends at index 3, the colon and quote sit at 4 and 5, and the
// value ends at 7, so a=b is kept and the scan goes on at 8; n is passed over because its value is
// not quoted.
std::optional<std::map<std::string, std::string>> AccountSdkBoot::PairScan(const std::string& text) {
    std::map<std::string, std::string> pairs;
    // "key":"value" with no white space around the colon and no quote inside either.
    std::size_t i = 0;
    while ((i = text.find('"', i)) != std::string::npos) {
        const std::size_t keyEnd = text.find('"', i + 1);
        if (keyEnd == std::string::npos) break;
        const bool keyNonEmpty = keyEnd > i + 1;
        if (keyNonEmpty && keyEnd + 2 < text.size() && text[keyEnd + 1] == ':' && text[keyEnd + 2] == '"') {
            const std::size_t valueEnd = text.find('"', keyEnd + 3);
            if (valueEnd == std::string::npos) break;
            // An empty value is not kept, so OnEntrance treats an empty client_ip like an absent
            // one.
            if (valueEnd > keyEnd + 3) {
                const std::string key = text.substr(i + 1, keyEnd - i - 1);
                if (!pairs.emplace(key, text.substr(keyEnd + 3, valueEnd - keyEnd - 3)).second) return std::nullopt;
                i = valueEnd + 1;
                continue;
            }
        }
        // The closing quote is tried again as an opening one: advancing by a single quote lets the
        // scan fall back in step with the next key after a mismatch.
        i = keyEnd;
    }
    return pairs;
}

void AccountSdkBoot::OnEntrance(bool success, const std::string& message, const std::optional<std::string>& data) {
    if (!success) {
        GameInstance::Instance().ShowTipNoLocal("V3SDKManager GetEntrance Error:\n " + message);
        return;
    }
    // An answer the road cannot go on with fails as a refused one does: the login screen's wait
    // for the entrance then offers the retry.
    auto refuse = [](const std::string& why) {
        engine::Debug::LogWarning("GetEntrance: " + why);
        GameInstance::Instance().ShowTipNoLocal("V3SDKManager GetEntrance Error:\n " + why);
    };
    const auto pairs = PairScan(data.value_or(std::string()));
    if (!pairs) return refuse("the entrance answer names a member twice");
    const auto gate = pairs->find("gate_addr");
    const auto ip = pairs->find("client_ip");
    if (gate == pairs->end() || ip == pairs->end()) return refuse("the entrance answer has no gate_addr or client_ip text");
    const auto colon = gate->second.find(':');
    if (colon == std::string::npos) return refuse("the entrance's gate address has no port");
    std::int64_t port = 0;
    // Parsed as 64 bits so that the range can be checked before the cast: 2147483648 parses but is
    // refused.
    if (!platform::TextParser::TryParseInt64(gate->second.substr(colon + 1), port) || port < INT32_MIN || port > INT32_MAX) {
        return refuse("the entrance's gate port is not a number");
    }
    // Nothing in GameBoot changes until every check has passed, and both values are in place
    // before the routine can publish its event.
    GameBoot::gate_port = static_cast<std::int32_t>(port);
    GameBoot::clientIp = ip->second;
    // For "host:9001" the routine gets "host". It takes the text by value because it outlives this
    // call; the GateRoutines temporary does not, so the routine's body must not use members of it.
    engine::RoutineScheduler::Instance().Start(GateRoutines{}.ResolveAndPublish(gate->second.substr(0, colon)));
}

}  // namespace app
