#pragma once

#include <deque>
#include <string>
#include <vector>

#include "sdk/core/HttpClient.h"
#include "sdk/core/SdkTimers.h"

namespace sdktest {

// An in-memory HTTP client behind the request layer's interface: each request is answered by the
// first rule whose URL prefix matches it (a rule with times > 0 is used that often), after the
// rule's delay on the SDK timers' clock. A delay beyond the time-out answers "timed out" at the
// time-out. Requests without a rule fail with a transport error. Every request is recorded.
class ScriptedHttpClient : public sdk::HttpClient {
public:
    struct Rule {
        std::string urlPrefix;
        int status = 200;
        std::string body;
        std::int64_t delayMs = 0;
        sdk::HttpState state = sdk::HttpState::Finished;
        int times = 0;  // 0: every time
        std::string reason;
    };

    std::int64_t timeoutMs = 30000;
    std::vector<sdk::HttpRequest> sent;

    Rule& On(std::string urlPrefix, int status, std::string body = std::string()) {
        Rule r;
        r.urlPrefix = std::move(urlPrefix);
        r.status = status;
        r.body = std::move(body);
        rules_.push_back(r);
        return rules_.back();
    }

    void Send(sdk::HttpRequest request, Completion done) override {
        sent.push_back(request);
        Queued p;
        p.done = std::move(done);
        p.response.state = sdk::HttpState::Error;
        p.response.error = "no route to " + request.url;
        p.due = Now();
        for (auto& rule : rules_) {
            if (!request.url.starts_with(rule.urlPrefix) || rule.times < 0) continue;
            if (rule.times > 0 && --rule.times == 0) rule.times = -1;
            p.response = sdk::HttpResponse{};
            p.response.state = rule.state;
            p.response.status = rule.status;
            p.response.statusMessage = rule.reason.empty() ? "Status " + std::to_string(rule.status) : rule.reason;
            p.response.body = rule.body;
            if (rule.state == sdk::HttpState::Error) p.response.error = "scripted failure";
            p.due = Now() + rule.delayMs;
            if (rule.delayMs > timeoutMs) {
                p.response = sdk::HttpResponse{};
                p.response.state = sdk::HttpState::TimedOut;
                p.due = Now() + timeoutMs;
            }
            break;
        }
        pending_.push_back(std::move(p));
    }

    void Poll(int) override {
        const auto now = Now();
        std::deque<Queued> keep;
        std::vector<Queued> ready;
        for (auto& p : pending_) {
            if (p.due <= now) {
                ready.push_back(std::move(p));
            } else {
                keep.push_back(std::move(p));
            }
        }
        pending_.swap(keep);
        for (auto& p : ready) p.done(std::move(p.response));
    }

    std::size_t Pending() const override { return pending_.size(); }

    std::vector<std::string> Urls() const {
        std::vector<std::string> urls;
        for (const auto& r : sent) urls.push_back(r.url);
        return urls;
    }

private:
    struct Queued {
        Completion done;
        sdk::HttpResponse response;
        std::int64_t due = 0;
    };
    static std::int64_t Now() { return sdk::SdkTimers::Instance().NowMs(); }
    std::vector<Rule> rules_;
    std::deque<Queued> pending_;
};

}  // namespace sdktest
