#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "tools/fake_account_service/server/Certificates.h"
#include "tools/fake_account_service/server/FakeUploadRoutes.h"

namespace httplib {
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

namespace fakeaccount {

// The name a log line gives a token of this service ("account3"), never the token itself.
std::string TokenName(const std::string& token);

// The account service of the local test realm, on one HTTPS port of 127.0.0.1. Every service the
// name service lists lives under "/orn/<service>" of the same port. Accounts, tokens and
// characters are kept in memory. Faults can be injected per path: a status, a stall, a connection
// closed in mid-answer or malformed JSON.
class FakeAccountService {
public:
    struct Options {
        int port = 0;
        std::string gameId = "1001";
        std::string clientKey = "0000000000";
        std::string gateAddr = "127.0.0.1:7001";
        // Lifetime of an account token; an expired one is refused everywhere but /refresh/token.
        long long tokenTtlSeconds = 3600;
        // The behaviours chosen by name: "batch-log" has the collector's configuration switch
        // batch logging on. Empty: the defaults.
        std::string scenario;
        // When set, a line per token, heartbeat and collector request is appended to this file.
        std::string requestLog;
    };

    struct Fault {
        std::string mode;  // "status", "stall", "close", "malformed", "large", "endless"
        int status = 503;
        int ms = 0;
        int count = 0;  // 0: until cleared
        long long bytes = 0;  // "large": the body's length
    };

    explicit FakeAccountService(Options options);
    ~FakeAccountService();

    // Starts listening with the given certificates; the bound port, or -1.
    int Start(Certificates& certificates);
    // Serves until Stop (on the calling thread).
    void Run();
    void Stop();

    // Fault rules by exact path ("/orn/gateway2/entrance"); "*" matches every path.
    void SetFault(const std::string& path, Fault fault);
    void ClearFaults();
    int Hits(const std::string& path) const;
    // Makes every account token issued so far expired (the refresh road then has to run).
    void ExpireAccountTokens();
    // The scenario names the service knows.
    static bool KnownScenario(const std::string& name);
    // Opens the request log (appending, never replacing a file another run wrote); false when it
    // cannot be opened.
    bool OpenRequestLog();

private:
    void Routes();
    bool ApplyFault(const httplib::Request& req, httplib::Response& res);
    void Count(const std::string& path);
    std::string BaseUrl() const;
    std::string NewToken(const std::string& kind);
    // Token refresh and verification codes of the authorisation service (FakeAccountLoginRoutes.cpp).
    void LoginRoutes(const std::string& auth);
    static long long NowSeconds();
    // One line of the request log; the caller may hold mutex_.
    void LogLine(const std::string& line);

    // The account of a Bearer token that has not expired; empty otherwise. Caller holds mutex_.
    std::string LiveAccount(const std::string& token) const;

    Options options_;
    std::unique_ptr<httplib::SSLServer> server_;
    int port_ = 0;
    mutable std::mutex mutex_;
    // A stalled answer waits here, and a stop ends the wait so that the service stops at once.
    std::condition_variable stallEnd_;
    bool stopping_ = false;
    std::map<std::string, Fault> faults_;
    std::map<std::string, int> hits_;
    struct Account {
        std::string password;
        std::string id;
    };
    std::map<std::string, Account> accounts_;           // by user name
    std::map<std::string, std::string> accountTokens_;  // token -> account id
    std::map<std::string, long long> tokenExpiry_;      // account token -> Unix seconds
    std::map<std::string, std::string> characterTokens_;
    std::map<std::string, std::string> characters_;     // account id -> character id
    long long nextAccount_ = 100000;
    long long nextToken_ = 1;
    FakeUploadRoutes uploads_;
    std::mutex logMutex_;
    int logFd_ = -1;
};

}  // namespace fakeaccount
