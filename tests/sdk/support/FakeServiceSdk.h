#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "sdk/core/HttpClient.h"
#include "tools/fake_account_service/control/FakeAccountServiceProcess.h"

namespace sdktest {

// The SDK against a running fake account service over real TLS, for the test programs that talk
// to it: the set-up of the request layer, the frame stepping that carries a request to its answer
// and the service's control requests.
class FakeServiceSdk {
public:
    // The SDK trusts this authority, gives up on a request after the timeout and sends on libcurl.
    static void UseAuthority(const std::string& caFile, long requestTimeoutMs);
    // Polls the request layer (and the SDK pump when asked) and steps frames until the condition
    // holds (true) or the wall-time limit passes (false).
    static bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit, bool pump = false);
    // A control request to the service on a client of its own, answered synchronously; none when no
    // answer comes within the wait. A post has an empty body.
    static std::optional<sdk::HttpResponse> Control(const fakeaccount::FakeAccountServiceProcess& service,
                                                    sdk::HttpMethod method, const std::string& path, long timeoutMs,
                                                    std::chrono::seconds wait);
};

}  // namespace sdktest
