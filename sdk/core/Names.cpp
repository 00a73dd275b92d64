/*
 * Asks the name service where each backend service lives and builds base URLs from the answer.
 * Init posts the service list; its outcome handler feeds the body to ParseReply and, after a
 * failure, sets a timer that brings Init back on the main thread. GetServerUrl reads the entry
 * flagged isCurrentUsing and falls back on DefaultUrl, so it has an answer before a locate
 * succeeds, while RetryGetServerUrl moves that flag forward. A single lazily made instance holds
 * the table, and a state reset drops it together with the token that late replies and retries
 * check.
 */
#include "sdk/core/Names.h"

#include <algorithm>

#include "nlohmann/json.hpp"
#include "platform/runtime/StateRegistry.h"
#include "platform/runtime/TextParser.h"
#include "sdk/core/AuthJson.h"
#include "sdk/core/Http2.h"
#include "sdk/core/OrnThreadMgr.h"
#include "sdk/core/SdkSettings.h"
#include "sdk/core/SdkTimers.h"
#include "sdk/core/UrlCodec.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

struct ServiceRow {
    Names::ServerName name;
    const char* service;
};

// Row order is the order in which the services are asked for. Name and Undefined have no row, so
// ServiceName gives none for them.
constexpr ServiceRow kServices[] = {
    {Names::ServerName::Auth, "auth2"},
    {Names::ServerName::Translate, "translate"},
    {Names::ServerName::GateWay, "gateway2"},
    {Names::ServerName::Message, "message"},
    {Names::ServerName::Fileserver, "fileserver"},
    {Names::ServerName::Collector, "collector"},
    {Names::ServerName::FileServerCN, "fileserver-cdn-cn-addr"},
    {Names::ServerName::FileServerEN, "fileserver-cdn-en-addr"},
};

std::string Trim(const std::string& s) { return std::string(platform::TextParser::Trim(s)); }

// A member's text form: a text as it stands, a number or boolean by its JSON text; none for an
// object or a list, which is no server member.
std::optional<std::string> TextOf(const nlohmann::json& value) {
    // A port sent as 443 or as "443" ends as the same text.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return std::string(value.get<bool>() ? "True" : "False");
    if (value.is_structured()) return std::nullopt;
    return AuthJson::PlainJson(value);
}

// The holder itself is never freed, so the reference stays valid until the process ends; a reset
// empties only the instance inside it, and the next SharedInstance makes a new one.
std::unique_ptr<Names>& Holder() {
    static std::unique_ptr<Names>* holder = [] {
        auto* h = new std::unique_ptr<Names>();
        platform::StateRegistry::Register("sdk.Names", [] {
            auto& names = Holder();
            // A retry that has left its timer and waits on the main thread cannot be cancelled
            // here; it stops at its expired token instead.
            if (names && names->retryTimer() != 0) SdkTimers::Instance().Cancel(names->retryTimer());
            names.reset();
        });
        return h;
    }();
    return *holder;
}

}  // namespace

Names::Names() {
    for (const auto& row : kServices) defaultServersList_.emplace_back(row.service);
}

Names& Names::SharedInstance() {
    auto& holder = Holder();
    if (!holder) holder.reset(new Names());
    return *holder;
}

const char* Names::EnvName(Env e) {
    switch (e) {
        case Env::gold: return "gold";
        case Env::beta: return "beta";
        case Env::dev: return "dev";
    }
    // A value outside the enum counts as gold, as it does in DefaultNameAddress and DefaultUrl.
    return "gold";
}

std::optional<std::string> Names::ServiceName(ServerName name) {
    for (const auto& row : kServices) {
        if (row.name == name) return std::string(row.service);
    }
    return std::nullopt;
}

// Adds only what is missing, so repeated calls neither duplicate a name nor change the order.
const std::vector<std::string>& Names::ServersList() {
    if (serverList_.empty()) {
        serverList_ = defaultServersList_;
    } else {
        for (const auto& name : defaultServersList_) {
            if (std::find(serverList_.begin(), serverList_.end(), name) == serverList_.end()) serverList_.push_back(name);
        }
    }
    return serverList_;
}

std::string Names::DefaultNameAddress(Env e) const {
    const auto& s = SdkSettings::Instance();
    switch (e) {
        case Env::beta: return s.defaultNameAddressBeta;
        case Env::dev: return s.defaultNameAddressDev;
        default: return s.defaultNameAddressGold;
    }
}

std::string Names::DefaultUrl(ServerName name) const {
    const auto service = ServiceName(name).value_or(std::string());
    const auto& s = SdkSettings::Instance();
    // Dev serves everything from one host and puts the service in the path (Translate ends in
    // /orn/translate); beta and gold put it in front of the host name. The member env decides,
    // which is gold until it is set.
    switch (env) {
        case Env::dev: return "https://api." + s.defaultHostDev + "/orn/" + service;
        case Env::beta: return "https://" + service + "." + s.defaultHostBeta;
        default: return "https://" + service + "." + s.defaultHostGold;
    }
}

void Names::Init(const std::string& gameID, const std::string& gameVersion, Env e, NamesInitCallBack callBack,
                 const std::string& namesAddress) {
    LogUtil::EngineLog(std::string("Init orn sdk.gameId=") + gameID + " env=" + EnvName(e) +
                       " version=" + V3SDKManager::Version);
    // Set before the reply arrives, so default URLs follow the new environment while the locate is
    // under way.
    env = e;
    const std::string clientId = gameID + ":" + gameVersion;
    // A blank address selects the environment's default. The handler below keeps the text as it
    // was passed, so a retry makes the same choice again.
    std::string base = Trim(namesAddress);
    if (base.empty()) base = DefaultNameAddress(e);

    std::string services;
    for (const auto& name : ServersList()) {
        if (!services.empty()) services += ',';
        services += name;
    }
    SdkParams form;
    form["client_id"] = clientId;
    form["services"] = services;
    form["user"] = std::string("game:mytype");

    // The handler holds a raw this, so the weak token must be checked before any member is
    // touched.
    std::weak_ptr<int> self = generation_;
    auto onOutcome = [this, self, gameID, gameVersion, e, callBack, namesAddress](
                         bool success, const std::string& message, const std::optional<std::string>& content) {
        if (self.expired()) return;  // a state reset dropped this instance
        if (auto* log = LogUtil::I()) {
            log->Log(std::string("Names init finished, success:") + (success ? "True" : "False") + ", message:" + message);
        }
        bool outcome = false;
        std::string reported = message;
        if (success) {
            // After a transport success the callback's text is a JSON object of message and data,
            // even if ParseReply then rejects the body; after a transport failure it is the plain
            // message.
            nlohmann::json wrapped = {{"message", message}, {"data", content.value_or(std::string())}};
            // A body that is not UTF-8 is reported with replacement characters, not dropped.
            reported = wrapped.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            outcome = ParseReply(content.value_or(std::string()));
        }
        if (!outcome) {
            // The next attempt starts on the main thread, 30 s later; the timer thread only posts it.
            if (retryTimer_ != 0) SdkTimers::Instance().Cancel(retryTimer_);
            std::weak_ptr<int> alive = self;
            retryTimer_ = SdkTimers::Instance().Schedule(intervalTime, 0, [alive, gameID, gameVersion, e, callBack, namesAddress] {
                OrnThreadMgr::RunInMainThread([alive, gameID, gameVersion, e, callBack, namesAddress] {
                    // Checked before SharedInstance, which would otherwise create a fresh instance
                    // after a reset just to retry for the old one.
                    if (alive.expired()) return;
                    // The timer has fired, so its number is forgotten before the new attempt.
                    Names::SharedInstance().retryTimer_ = 0;
                    Names::SharedInstance().Init(gameID, gameVersion, e, callBack, namesAddress);
                });
            });
        }
        // Runs last, when a failed attempt has already arranged its retry.
        if (callBack) callBack(outcome, reported);
    };
    Http2::Post(base + "/batchlocate?client_id=" + UrlCodec::Encode(clientId), ServerName::Name, form,
                std::move(onOutcome));
}

bool Names::ParseReply(const std::string& reply) {
    const auto parsed = AuthJson::Parse(reply);
    if (!parsed || !parsed->is_object() || !parsed->contains("servers")) return false;
    // Replaced only here: a reply that is no object or lacks "servers" leaves the previous table
    // untouched.
    servicesDict_ = ServicesDict();
    const auto& servers = parsed->at("servers");
    // Counts as a success with an empty table: no retry follows, and GetServerUrl gives the
    // defaults.
    if (!servers.is_object()) return true;
    static const char* fields[] = {"host", "https_port", "port", "path", "schema"};
    for (const auto& [service, value] : servers.items()) {
        if (!value.is_object()) {
            if (auto* log = LogUtil::I()) log->Log("Exception parse init data.service " + service + " is not an object");
            return false;
        }
        std::vector<ServersNameModel> entries(3);
        // Each service lists three servers in flat members: n = 0 reads "host", n = 1 "host2", n =
        // 2 "host3", and likewise for the other four fields. All fifteen must be present and not
        // null, or the whole reply fails.
        for (int n = 0; n < 3; ++n) {
            const std::string suffix = n == 0 ? "" : std::to_string(n + 1);
            std::string got[5];
            for (int f = 0; f < 5; ++f) {
                const std::string key = fields[f] + suffix;
                auto found = value.find(key);
                if (found == value.end() || found->is_null()) {
                    if (auto* log = LogUtil::I()) log->Log("Exception parse init data.missing " + key + " of " + service);
                    return false;
                }
                auto text = TextOf(*found);
                if (!text) {
                    if (auto* log = LogUtil::I()) {
                        log->Log("Exception parse init data." + key + " of " + service + " is no plain value");
                    }
                    return false;
                }
                got[f] = std::move(*text);
            }
            entries[n].host = got[0];
            entries[n].https_port = got[1];
            entries[n].port = got[2];
            entries[n].path = got[3];
            entries[n].schema = got[4];
        }
        // The first valid entry becomes current. With none valid no entry is flagged here, and
        // GetServerUrl falls back on the default URL.
        for (auto& entry : entries) {
            if (entry.IsValid()) {
                entry.isCurrentUsing = true;
                break;
            }
        }
        (*servicesDict_)[service] = std::move(entries);
    }
    return true;
}

std::string Names::GetServerUrl(ServerName name) const {
    // An exception on the way also ends at DefaultUrl, so the caller gets a URL in every case.
    try {
        const auto service = ServiceName(name);
        if (service && servicesDict_) {
            auto found = servicesDict_->find(*service);
            if (found != servicesDict_->end()) {
                for (const auto& entry : found->second) {
                    if (!entry.isCurrentUsing) continue;
                    std::string url = entry.GetURL();
                    if (url.size() >= 10) return url;
                    break;
                }
            }
        }
    } catch (...) {
    }
    return DefaultUrl(name);
}

std::string Names::RetryGetServerUrl(ServerName name, const std::string& failedUrl) {
    try {
        const auto service = ServiceName(name);
        if (!service || !servicesDict_) return std::string();
        auto found = servicesDict_->find(*service);
        if (found == servicesDict_->end()) return std::string();
        auto& entries = found->second;
        // The list's size stands for "no current entry".
        std::size_t current = entries.size();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].isCurrentUsing) {
                current = i;
                break;
            }
        }
        if (current == entries.size()) return std::string();
        const std::string base = entries[current].GetURL();
        std::string rest = failedUrl;
        // An empty base would be found at every position without erasing anything, and the loop
        // would never end.
        if (!base.empty()) {
            std::size_t pos = 0;
            while ((pos = rest.find(base, pos)) != std::string::npos) rest.erase(pos, base.size());
        }
        // Looks forward only. With entry 0 current and entry 1 invalid, the flag moves to entry 2
        // and the failed URL's remainder, such as "/v1/login", is appended to its base. From entry
        // 2 nothing is left: the result is empty and the flag stays where it is.
        for (std::size_t i = current + 1; i < entries.size(); ++i) {
            if (!entries[i].IsValid()) continue;
            entries[current].isCurrentUsing = false;
            entries[i].isCurrentUsing = true;
            return entries[i].GetURL() + rest;
        }
        return std::string();
    } catch (...) {
        return std::string();
    }
}

}  // namespace sdk
