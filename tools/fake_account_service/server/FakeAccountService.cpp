#include "tools/fake_account_service/server/FakeAccountService.h"

#include <fcntl.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "nlohmann/json.hpp"
#include "tools/fake_account_service/server/BundleFiles.h"

namespace fakeaccount {
namespace {

const char* kServices[] = {"auth2", "translate", "gateway2", "message", "fileserver", "collector",
                           "fileserver-cdn-cn-addr", "fileserver-cdn-en-addr"};

// A single event's action, code and platform as words of a log line: text members only, spaces
// and control bytes replaced, each at most 64 bytes; the message is left out.
std::string Words(const nlohmann::json& event) {
    std::string out;
    for (const char* key : {"action", "code", "platform"}) {
        auto found = event.find(key);
        std::string word = found != event.end() && found->is_string() ? found->get<std::string>().substr(0, 64) : std::string();
        for (char& c : word) {
            if (static_cast<unsigned char>(c) <= ' ') c = '_';
        }
        out += (out.empty() ? "" : " ") + (word.empty() ? std::string("-") : word);
    }
    return out;
}

void Json(httplib::Response& res, const nlohmann::json& body, int status = 200) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

std::string Bearer(const httplib::Request& req) {
    const std::string value = req.get_header_value("Authorization");
    if (!value.starts_with("Bearer ")) return std::string();
    return value.substr(7);
}

std::string Param(const httplib::Request& req, const char* name) {
    return req.has_param(name) ? req.get_param_value(name) : std::string();
}

// A form field from a URL-encoded or a multipart body.
std::string Field(const httplib::Request& req, const char* name) {
    if (req.is_multipart_form_data()) return req.has_file(name) ? req.get_file_value(name).content : std::string();
    return Param(req, name);
}

}  // namespace

std::string TokenName(const std::string& token) {
    // The middle part of a token this service made ("account3"); tokens are never logged whole.
    const auto first = token.find('.');
    const auto last = token.rfind('.');
    if (first == std::string::npos || last <= first + 1) return "unknown";
    return token.substr(first + 1, last - first - 1);
}

FakeAccountService::FakeAccountService(Options options) : options_(std::move(options)) {}

FakeAccountService::~FakeAccountService() {
    Stop();
    if (logFd_ >= 0) ::close(logFd_);
}

bool FakeAccountService::KnownScenario(const std::string& name) {
    return name.empty() || name == "batch-log" || name == "signin-error";
}

bool FakeAccountService::OpenRequestLog() {
    if (options_.requestLog.empty()) return true;
    // Appended to, never truncated: a road may give each start the same file.
    logFd_ = ::open(options_.requestLog.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    return logFd_ >= 0;
}

void FakeAccountService::LogLine(const std::string& line) {
    std::lock_guard lock(logMutex_);
    if (logFd_ < 0) return;
    const std::string text = line + "\n";
    // One write per line, so the lines of two services on one file never interleave.
    [[maybe_unused]] const ssize_t written = ::write(logFd_, text.data(), text.size());
}

std::string FakeAccountService::BaseUrl() const { return "https://127.0.0.1:" + std::to_string(port_); }

std::string FakeAccountService::NewToken(const std::string& kind) {
    // JWT-shaped: three dot-separated parts.
    return "eyJhbGciOiJub25lIn0." + kind + std::to_string(nextToken_++) + ".c2lnbmF0dXJl";
}

void FakeAccountService::SetFault(const std::string& path, Fault fault) {
    std::lock_guard lock(mutex_);
    faults_[path] = fault;
}

void FakeAccountService::ClearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

int FakeAccountService::Hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto found = hits_.find(path);
    return found == hits_.end() ? 0 : found->second;
}

void FakeAccountService::Count(const std::string& path) {
    std::lock_guard lock(mutex_);
    ++hits_[path];
}

int FakeAccountService::Start(Certificates& certificates) {
    server_ = std::make_unique<httplib::SSLServer>(certificates.server, certificates.serverKey);
    if (!server_->is_valid()) return -1;
    server_->set_keep_alive_max_count(1000000);
    server_->set_keep_alive_timeout(30);
    // Answers go out in more than one write: without this, small answers wait for delayed acks.
    server_->set_tcp_nodelay(true);
    Routes();
    port_ = options_.port == 0 ? server_->bind_to_any_port("127.0.0.1") : (server_->bind_to_port("127.0.0.1", options_.port) ? options_.port : -1);
    return port_;
}

void FakeAccountService::Run() {
    if (server_) server_->listen_after_bind();
}

void FakeAccountService::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stallEnd_.notify_all();
    if (server_) server_->stop();
}

bool FakeAccountService::ApplyFault(const httplib::Request& req, httplib::Response& res) {
    Fault fault;
    {
        std::lock_guard lock(mutex_);
        ++hits_[req.path];
        auto found = faults_.find(req.path);
        if (found == faults_.end()) found = faults_.find("*");
        if (found == faults_.end()) return false;
        fault = found->second;
        if (found->second.count > 0 && --found->second.count == 0) faults_.erase(found);
    }
    if (fault.mode == "stall") {
        std::unique_lock lock(mutex_);
        stallEnd_.wait_for(lock, std::chrono::milliseconds(fault.ms), [this] { return stopping_; });
        return false;  // then answer as usual
    }
    if (fault.mode == "status") {
        Json(res, {{"error", "injected"}, {"status", fault.status}}, fault.status);
        return true;
    }
    if (fault.mode == "malformed") {
        res.status = 200;
        res.set_content(R"({"servers": {"gateway2": [unterminated)", "application/json");
        return true;
    }
    if (fault.mode == "large") {
        // A body of the given length with its Content-Length, sent in 64 KiB pieces.
        const std::size_t total = static_cast<std::size_t>(fault.bytes);
        res.status = 200;
        res.set_content_provider(total, "application/json", [](size_t offset, size_t length, httplib::DataSink& sink) {
            const std::string piece(std::min<std::size_t>(length, 65536), ' ');
            (void)offset;
            return sink.write(piece.data(), piece.size());
        });
        return true;
    }
    if (fault.mode == "endless") {
        // No length: chunks until the client goes away.
        res.status = 200;
        res.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink& sink) {
            const std::string piece(65536, ' ');
            return sink.write(piece.data(), piece.size());
        });
        return true;
    }
    if (fault.mode == "close") {
        // A length is promised, part of the body is sent, then the connection is dropped.
        res.status = 200;
        res.set_content_provider(
            1000, "application/json", [](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset == 0) {
                    const std::string part = R"({"partial":)";
                    sink.write(part.data(), part.size());
                    return true;
                }
                return false;
            });
        return true;
    }
    return false;
}

void FakeAccountService::Routes() {
    auto& s = *server_;
    // First: these routes answer ahead of the ones below.
    uploads_.Register(
        s, [this](const httplib::Request& req, httplib::Response& res) { return ApplyFault(req, res); },
        options_.scenario == "batch-log", [this](const std::string& line) { LogLine(line); });

    s.Post("/orn/name/batchlocate", [this](const httplib::Request& req, httplib::Response& res) {
        if (ApplyFault(req, res)) return;
        if (Param(req, "client_id").empty() || Field(req, "services").empty()) {
            Json(res, {{"error", "client_id and services are required"}}, 400);
            return;
        }
        const std::string port = std::to_string(port_);
        nlohmann::json servers = nlohmann::json::object();
        for (const char* service : kServices) {
            servers[service] = {{"host", "127.0.0.1"}, {"https_port", port}, {"port", "80"},
                                {"path", std::string("/orn/") + service}, {"schema", "https"},
                                {"host2", "127.0.0.1"}, {"https_port2", port}, {"port2", "80"},
                                {"path2", std::string("/orn/") + service + "-b"}, {"schema2", "https"},
                                {"host3", ""}, {"https_port3", ""}, {"port3", ""}, {"path3", ""}, {"schema3", ""}};
        }
        Json(res, {{"servers", servers}});
    });

    // Every service answers on its first and its second server path.
    for (const char* suffix : {"", "-b"}) {
        const std::string gw = std::string("/orn/gateway2") + suffix;
        const std::string auth = std::string("/orn/auth2") + suffix;
        const std::string col = std::string("/orn/collector") + suffix;
        const std::string msg = std::string("/orn/message") + suffix;

        s.Get(gw + "/entrance", [this](const httplib::Request& req, httplib::Response& res) {
            if (ApplyFault(req, res)) return;
            if (Param(req, "client_id").empty()) {
                Json(res, {{"error", "client_id is required"}}, 400);
                return;
            }
            Json(res, {{"gate_addr", options_.gateAddr}, {"client_ip", req.remote_addr}});
        });

        auto authorize = [this](const httplib::Request& req, httplib::Response& res, bool anonymous) {
            if (ApplyFault(req, res)) return;
            if (Field(req, "client_id") != Param(req, "client_id") || Param(req, "client_id").empty()) {
                Json(res, {{"error", "client_id mismatch"}}, 400);
                return;
            }
            if (anonymous && Field(req, "client_key") != options_.clientKey) {
                Json(res, {{"error", "bad client key"}}, 401);
                return;
            }
            // A sign-in refused however often it is tried: the collector hears of it as a single event.
            if (anonymous && options_.scenario == "signin-error") {
                LogLine("anonymous sign-in refused");
                Json(res, {{"error", "sign-in refused"}}, 403);
                return;
            }
            const std::string user = Field(req, "user");
            const std::string password = Field(req, "password");
            if (user.empty()) {
                Json(res, {{"error", "user is required"}}, 400);
                return;
            }
            std::lock_guard lock(mutex_);
            auto found = accounts_.find(user);
            if (found == accounts_.end()) {
                found = accounts_.emplace(user, Account{password, std::to_string(nextAccount_++)}).first;
            } else if (found->second.password != password) {
                Json(res, {{"error", "Not matched"}}, 401);
                return;
            }
            const std::string token = NewToken("account");
            accountTokens_[token] = found->second.id;
            const long long expireAt = NowSeconds() + options_.tokenTtlSeconds;
            tokenExpiry_[token] = expireAt;
            Json(res, {{"jwt", token}, {"account_id_str", found->second.id}, {"account_id", std::stoll(found->second.id)},
                       {"expire_at", expireAt}});
        };
        s.Post(auth + "/authorize/anonymous",
               [authorize](const httplib::Request& req, httplib::Response& res) { authorize(req, res, true); });
        s.Post(auth + "/authorize",
               [authorize](const httplib::Request& req, httplib::Response& res) { authorize(req, res, false); });

        s.Post(gw + "/authorize/character", [this](const httplib::Request& req, httplib::Response& res) {
            if (ApplyFault(req, res)) return;
            std::lock_guard lock(mutex_);
            auto account = accountTokens_.find(Bearer(req));
            if (account == accountTokens_.end() || LiveAccount(account->first).empty()) {
                Json(res, {{"error", "unauthorized"}, {"error_code", 401}}, 401);
                return;
            }
            std::string character = Field(req, "current_character_id");
            if (character.empty() || character == "0") character = std::to_string(std::stoll(account->second) * 10 + 1);
            characters_[account->second] = character;
            const std::string token = NewToken("character");
            characterTokens_[token] = character;
            LogLine("authorize character " + character + " by " + TokenName(account->first) + " -> " + TokenName(token));
            const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch()).count();
            Json(res, {{"jwt", token}, {"id_token", "id-" + character}, {"account_id", account->second},
                       {"device_token_duration", 1440}, {"expire_at", now + 3600}});
        });

        LoginRoutes(auth);

        s.Post(gw + "/characters", [this](const httplib::Request& req, httplib::Response& res) {
            if (ApplyFault(req, res)) return;
            std::lock_guard lock(mutex_);
            auto account = accountTokens_.find(Bearer(req));
            if (account == accountTokens_.end()) {
                Json(res, {{"error", "unauthorized"}}, 401);
                return;
            }
            nlohmann::json list = nlohmann::json::array();
            if (auto c = characters_.find(account->second); c != characters_.end()) list.push_back({{"character_id", c->second}});
            Json(res, {{"characters", list}});
        });

        s.Post(gw + "/character/heartbeat", [this](const httplib::Request& req, httplib::Response& res) {
            if (ApplyFault(req, res)) return;
            std::lock_guard lock(mutex_);
            if (characterTokens_.count(Bearer(req)) == 0) {
                LogLine("heartbeat refused");
                Json(res, {{"error", "unauthorized"}}, 401);
                return;
            }
            LogLine("heartbeat " + TokenName(Bearer(req)));
            Json(res, {{"status", "ok"}});
        });

        s.Get(col + "/sdklog/config", [this](const httplib::Request& req, httplib::Response& res) {
            if (ApplyFault(req, res)) return;
            if (Param(req, "sign").size() != 32) {
                Json(res, {{"error", "bad sign"}}, 400);
                return;
            }
            Json(res, {{"info", {{"enable_log", true}, {"enable_batchlog", false}}}});
        });
        for (const std::string& path : {col + "/sdklog/upload", col + "/sdklog/batchupload"}) {
            s.Post(path, [this](const httplib::Request& req, httplib::Response& res) {
                if (ApplyFault(req, res)) return;
                const auto body = nlohmann::json::parse(req.body, nullptr, false);
                if (body.is_discarded() || Param(req, "sign").size() != 32) {
                    Json(res, {{"success", false}}, 400);
                    return;
                }
                if (req.path.ends_with("/sdklog/upload") && body.is_object()) LogLine("upload " + Words(body));
                Json(res, {{"success", true}});
            });
        }

        s.Post(msg + "/device/register/aws", [this](const httplib::Request& req, httplib::Response& res) {
            if (ApplyFault(req, res)) return;
            std::lock_guard lock(mutex_);
            if (characterTokens_.count(Bearer(req)) == 0) {
                Json(res, {{"status", false}, {"error_msg", "unauthorized"}});
                return;
            }
            if (Field(req, "device_token").empty()) {
                Json(res, {{"status", false}, {"error_msg", "device_token is required"}});
                return;
            }
            Json(res, {{"status", true}});
        });
    }

    BundleFiles::Instance().Routes(s, [this](const httplib::Request& req, httplib::Response& res) { return ApplyFault(req, res); });

    // Control: inject or clear faults, read hit counts. Loopback only, like the whole service.
    s.Post("/control/fault", [this](const httplib::Request& req, httplib::Response& res) {
        Fault fault;
        fault.mode = Param(req, "mode");
        if (req.has_param("status")) fault.status = std::atoi(Param(req, "status").c_str());
        if (req.has_param("ms")) fault.ms = std::atoi(Param(req, "ms").c_str());
        if (req.has_param("count")) fault.count = std::atoi(Param(req, "count").c_str());
        SetFault(Param(req, "path"), fault);
        Json(res, {{"ok", true}});
    });
    s.Post("/control/clear", [this](const httplib::Request&, httplib::Response& res) {
        ClearFaults();
        Json(res, {{"ok", true}});
    });
    s.Get("/control/hits", [this](const httplib::Request& req, httplib::Response& res) {
        Json(res, {{"hits", Hits(Param(req, "path"))}});
    });
}

}  // namespace fakeaccount
