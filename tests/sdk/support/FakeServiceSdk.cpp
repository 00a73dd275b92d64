/*
 * Moves the SDK's requests along from the calling thread, with no engine loop running by itself.
 * UseAuthority installs the shared client that RunUntil polls, so it comes first. Control goes
 * around that client with a private one, and its traffic stays out of the request layer under
 * test.
 */
#include "tests/sdk/support/FakeServiceSdk.h"

#include <memory>

#include "platform/engine/FrameLoop.h"
#include "sdk/core/CurlHttpClient.h"
#include "sdk/core/Http2.h"
#include "sdk/core/SdkSettings.h"
#include "sdk/core/V3SDKManager.h"

namespace sdktest {

void FakeServiceSdk::UseAuthority(const std::string& caFile, long requestTimeoutMs) {
    // The settings are stored before the client is made, so it starts with the new values in
    // place.
    sdk::SdkSettings::Instance().caFile = caFile;
    sdk::SdkSettings::Instance().requestTimeoutMs = requestTimeoutMs;
    sdk::Http2::SetClient(std::make_shared<sdk::CurlHttpClient>());
}

bool FakeServiceSdk::RunUntil(const std::function<bool()>& done, std::chrono::seconds limit, bool pump) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the time, so one that already holds returns true without a
    // poll, and one met in the last round still counts. Each round is a frame of 1/60 s to the
    // engine, however long it really took.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        sdk::Http2::Poll(5);
        if (pump) sdk::V3SDKManager::PumpOnce();
        engine::FrameLoop::Instance().Step(1.0f / 60.0f);
    }
    return true;
}

std::optional<sdk::HttpResponse> FakeServiceSdk::Control(const fakeaccount::FakeAccountServiceProcess& service,
                                                         sdk::HttpMethod method, const std::string& path,
                                                         long timeoutMs, std::chrono::seconds wait) {
    sdk::CurlHttpClient client(sdk::CurlHttpClient::Config{service.CaFile(), timeoutMs, timeoutMs});
    sdk::HttpRequest request;
    request.url = service.Url(path);
    request.method = method;
    if (method == sdk::HttpMethod::Post) request.body = std::string();
    std::optional<sdk::HttpResponse> answer;
    // The callback fills the local answer while the loop below polls, which ends the loop.
    client.Send(request, [&](sdk::HttpResponse r) { answer = std::move(r); });
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!answer && std::chrono::steady_clock::now() < deadline) client.Poll(10);
    return answer;
}

}  // namespace sdktest
