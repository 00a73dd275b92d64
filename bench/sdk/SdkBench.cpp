// Requests per second of the SDK's request layer (Http2 on the libcurl client, polled as the
// frame loop polls it) against the fake account service over one kept-alive TLS connection,
// beside plain libcurl easy-handle requests to the same endpoint in the same run.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/Ratio.h"
#include "bench/support/RunBenchmarks.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/core/CurlHttpClient.h"
#include "sdk/core/Http2.h"
#include "sdk/core/SdkSettings.h"
#include "tools/fake_account_service/control/FakeAccountServiceProcess.h"

namespace {

std::string ServiceProgram() {
    // bench/sdk/bench_sdk beside tools/ in the same build tree.
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path() / "../../tools/fake_account_service/fake_account_service").lexically_normal().string();
}

fakeaccount::FakeAccountServiceProcess& Service() {
    static fakeaccount::FakeAccountServiceProcess service({}, ServiceProgram());
    return service;
}

std::string EntranceUrl() { return Service().Url("/orn/gateway2/entrance?client_id=1001%3A1.2&bundle_id=bench"); }

void BM_Http2GetKeptAlive(benchmark::State& state) {
    if (!Service().Started()) {
        state.SkipWithError("the fake account service did not start");
        return;
    }
    platform::StateRegistry::ResetAll();
    sdk::SdkSettings::Instance().caFile = Service().CaFile();
    sdk::Http2::SetClient(std::make_shared<sdk::CurlHttpClient>());
    const std::string url = EntranceUrl();
    bool done = false;
    bool ok = true;
    auto callback = [&](bool success, const std::string&, const std::optional<std::string>&) {
        ok = ok && success;
        done = true;
    };
    for (auto _ : state) {
        done = false;
        sdk::Http2::Get(url, sdk::Names::ServerName::GateWay, callback);
        while (!done) sdk::Http2::Poll(50);
    }
    if (!ok) state.SkipWithError("a request failed");
    state.SetItemsProcessed(state.iterations());
    platform::StateRegistry::ResetAll();
}

void BM_Anchor_CurlEasyKeptAlive(benchmark::State& state) {
    if (!Service().Started()) {
        state.SkipWithError("the fake account service did not start");
        return;
    }
    CURL* easy = curl_easy_init();
    std::string body;
    const std::string url = EntranceUrl();
    const std::string ca = Service().CaFile();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char* d, size_t s, size_t n, void* u) {
        static_cast<std::string*>(u)->append(d, s * n);
        return s * n;
    });
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    bool ok = true;
    for (auto _ : state) {
        body.clear();
        ok = ok && curl_easy_perform(easy) == CURLE_OK;
    }
    curl_easy_cleanup(easy);
    if (!ok) state.SkipWithError("a request failed");
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_Http2GetKeptAlive)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_Anchor_CurlEasyKeptAlive)->UseRealTime()->MinTime(1.0);

bench_support::RatioEntry r1{"BM_Http2GetKeptAlive/min_time:1.000/real_time", "BM_Anchor_CurlEasyKeptAlive/min_time:1.000/real_time",
                             "requests per second; aim: at least 0.9x", bench_support::RatioForm::Speed};

}  // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    const int rc = bench_support::RunBenchmarksWithRatios(
        argc, argv, {.statistic = bench_support::Statistic::Best, .repetitions = 6});
    Service().Stop();
    return rc;
}
