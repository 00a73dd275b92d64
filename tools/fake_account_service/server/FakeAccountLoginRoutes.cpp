// The authorisation service's token refresh and verification-code checks.

#include <httplib.h>

#include <chrono>

#include "nlohmann/json.hpp"
#include "tools/fake_account_service/server/FakeAccountService.h"

namespace fakeaccount {
namespace {

// An expired token may still be exchanged for a new one this long after its expiry.
constexpr long long kRefreshGraceSeconds = 7 * 24 * 3600;
// The verification code every address of the realm receives.
constexpr const char* kVerificationCode = "135790";

void Json(httplib::Response& res, const nlohmann::json& body, int status = 200) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

std::string Bearer(const httplib::Request& req) {
    const std::string value = req.get_header_value("Authorization");
    return value.starts_with("Bearer ") ? value.substr(7) : std::string();
}

std::string Param(const httplib::Request& req, const char* name) {
    return req.has_param(name) ? req.get_param_value(name) : std::string();
}

std::string Field(const httplib::Request& req, const char* name) {
    if (req.is_multipart_form_data()) return req.has_file(name) ? req.get_file_value(name).content : std::string();
    return Param(req, name);
}

}  // namespace

long long FakeAccountService::NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string FakeAccountService::LiveAccount(const std::string& token) const {
    auto account = accountTokens_.find(token);
    if (account == accountTokens_.end()) return std::string();
    auto expiry = tokenExpiry_.find(token);
    if (expiry != tokenExpiry_.end() && expiry->second <= NowSeconds()) return std::string();
    return account->second;
}

void FakeAccountService::ExpireAccountTokens() {
    std::lock_guard lock(mutex_);
    const long long past = NowSeconds() - 1;
    for (auto& [_, expireAt] : tokenExpiry_) expireAt = past;
}

void FakeAccountService::LoginRoutes(const std::string& auth) {
    auto& s = *server_;

    // A known account token, live or expired within the grace period, for a new one; the old
    // token stops working.
    s.Get(auth + "/refresh/token", [this](const httplib::Request& req, httplib::Response& res) {
        if (ApplyFault(req, res)) return;
        if (Param(req, "client_id").empty() || Param(req, "scopes").empty()) {
            Json(res, {{"error", "client_id and scopes are required"}}, 400);
            return;
        }
        std::lock_guard lock(mutex_);
        const std::string old = Bearer(req);
        auto account = accountTokens_.find(old);
        auto expiry = tokenExpiry_.find(old);
        if (account == accountTokens_.end() || expiry == tokenExpiry_.end() ||
            expiry->second + kRefreshGraceSeconds <= NowSeconds()) {
            LogLine("refresh refused");
            Json(res, {{"error", "unauthorized"}, {"error_code", 401}}, 401);
            return;
        }
        const std::string id = account->second;
        accountTokens_.erase(account);
        tokenExpiry_.erase(expiry);
        const std::string token = NewToken("account");
        const long long expireAt = NowSeconds() + options_.tokenTtlSeconds;
        accountTokens_[token] = id;
        tokenExpiry_[token] = expireAt;
        LogLine("refresh " + TokenName(old) + " -> " + TokenName(token));
        Json(res, {{"jwt", token}, {"expire_at", expireAt}});
    });

    // The code check of the phone and e-mail sign-ins: the right code answers the address's password.
    auto verify = [this](const char* addressField, const char* passwordKey) {
        return [this, addressField, passwordKey](const httplib::Request& req, httplib::Response& res) {
            if (ApplyFault(req, res)) return;
            std::lock_guard lock(mutex_);
            if (LiveAccount(Bearer(req)).empty()) {
                Json(res, {{"error", "unauthorized"}, {"error_code", 401}}, 401);
                return;
            }
            const std::string address = Field(req, addressField);
            if (address.empty() || Field(req, "verification_code") != kVerificationCode) {
                Json(res, {{"error_code", 5006}, {"error_msg", "code not match"}}, 400);
                return;
            }
            auto& account = accounts_[std::string(addressField) + ":" + address];
            if (account.id.empty()) account = Account{NewToken("password"), std::to_string(nextAccount_++)};
            Json(res, {{passwordKey, account.password}});
        };
    };
    s.Post(auth + "/sms/verify/verification/code", verify("phone_number", "phone_password"));
    s.Post(auth + "/email/verify/verification/code", verify("email", "email_password"));
}

}  // namespace fakeaccount
