// Requests per second of the SDK's request layer (Http2 on the libcurl client) against the fake
// account service over one kept-alive TLS connection, beside plain libcurl easy-handle requests to
// the same endpoint in the same run. The benchmark waits for each answer in Poll, which starts the
// request and drives the transfer itself, sleeping in curl's poll until the answer's socket wakes
// it; the transfer thread is not woken for requests the polling thread sends (no spinning, no
// tick). Loopback round trips on a shared machine are noisy: the figure is the median of twelve
// interleaved repetitions. A third program is the bare hand-off:
// one thread with a multi handle, woken by curl_multi_wakeup, waking the caller through a
// condition variable, and nothing else. Each also reports the process's CPU time per request
// (every thread of this process; the service is a process of its own).
#include <algorithm>
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <sys/resource.h>

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <thread>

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

// CPU time of every thread of this process, in microseconds.
double ProcessCpuMicros() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto micros = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec); };
    return micros(usage.ru_utime) + micros(usage.ru_stime);
}

// Reports the process's CPU time per request since `start`.
void CountCpu(benchmark::State& state, double start) {
    if (state.iterations() == 0) return;
    state.counters["process_cpu_us"] = (ProcessCpuMicros() - start) / static_cast<double>(state.iterations());
}

// Requests of the SDK's request layer, one after the other on a kept-alive connection. `waitMs`:
// how long each poll may wait: 50 for a caller that waits for its answer (the poll drives the
// transfer itself), 0 for a game frame's path, where each frame polls without waiting and the
// transfer thread drives the request; frames follow each other with no pause, so the time is the
// request's own, and frames per request is a counter.
void Http2Gets(benchmark::State& state, int waitMs) {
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
    double polls = 0;
    const double cpu = ProcessCpuMicros();
    for (auto _ : state) {
        done = false;
        sdk::Http2::Get(url, sdk::Names::ServerName::GateWay, callback);
        while (!done) {
            sdk::Http2::Poll(waitMs);
            ++polls;
        }
    }
    CountCpu(state, cpu);
    if (!ok) state.SkipWithError("a request failed");
    state.SetItemsProcessed(state.iterations());
    if (waitMs == 0) state.counters["frames_per_request"] = polls / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    platform::StateRegistry::ResetAll();
}

void BM_Http2GetKeptAlive(benchmark::State& state) { Http2Gets(state, 50); }

void BM_Http2GetFramePolled(benchmark::State& state) { Http2Gets(state, 0); }

// The header lines every request of the SDK carries (its device and bundle), so that the plain
// handles ask the same as the request layer does.
curl_slist* SdkHeaderLines() {
    static const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> lines = [] {
        sdk::HttpRequest request;
        sdk::Http2::InflateGlobalHeaders(&request);
        curl_slist* list = nullptr;
        for (const auto& [name, value] : request.headers) list = curl_slist_append(list, (name + ": " + value).c_str());
        return std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>(list, &curl_slist_free_all);
    }();
    return lines.get();
}

// A plain easy handle asking the service's entrance with the SDK's header lines, writing the
// answer into `body`.
CURL* EntranceHandle(std::string& body) {
    CURL* easy = curl_easy_init();
    const std::string url = EntranceUrl();
    const std::string ca = Service().CaFile();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, SdkHeaderLines());
    curl_easy_setopt(easy, CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char* d, size_t s, size_t n, void* u) {
        static_cast<std::string*>(u)->append(d, s * n);
        return s * n;
    });
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    return easy;
}

void BM_Anchor_CurlEasyKeptAlive(benchmark::State& state) {
    if (!Service().Started()) {
        state.SkipWithError("the fake account service did not start");
        return;
    }
    std::string body;
    CURL* easy = EntranceHandle(body);
    bool ok = true;
    const double cpu = ProcessCpuMicros();
    for (auto _ : state) {
        body.clear();
        ok = ok && curl_easy_perform(easy) == CURLE_OK;
    }
    CountCpu(state, cpu);
    curl_easy_cleanup(easy);
    if (!ok) state.SkipWithError("a request failed");
    state.SetItemsProcessed(state.iterations());
}

// The hand-off alone: the same requests on a multi handle driven by a thread of its own that
// sleeps between them, paying a thread's wake-up for the request in, the answer on its socket and
// the answer out, with no request layer.
void BM_Anchor_BareTransferThread(benchmark::State& state) {
    if (!Service().Started()) {
        state.SkipWithError("the fake account service did not start");
        return;
    }
    CURLM* multi = curl_multi_init();
    std::string body;
    CURL* easy = EntranceHandle(body);
    std::mutex mutex;
    std::condition_variable answered;
    bool asked = false, done = false, stop = false, ok = true;
    std::thread worker([&] {
        for (;;) {
            bool start = false;
            {
                std::lock_guard lock(mutex);
                if (stop) break;
                start = std::exchange(asked, false);
            }
            if (start) curl_multi_add_handle(multi, easy);
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                const bool success = msg->data.result == CURLE_OK;
                curl_multi_remove_handle(multi, easy);
                {
                    std::lock_guard lock(mutex);
                    ok = ok && success;
                    done = true;
                }
                answered.notify_one();
            }
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    });
    const double cpu = ProcessCpuMicros();
    for (auto _ : state) {
        body.clear();
        {
            std::lock_guard lock(mutex);
            asked = true;
            done = false;
        }
        curl_multi_wakeup(multi);
        std::unique_lock lock(mutex);
        answered.wait(lock, [&] { return done; });
    }
    CountCpu(state, cpu);
    {
        std::lock_guard lock(mutex);
        stop = true;
    }
    curl_multi_wakeup(multi);
    worker.join();
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    if (!ok) state.SkipWithError("a request failed");
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_Http2GetKeptAlive)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_Http2GetFramePolled)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_Anchor_CurlEasyKeptAlive)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_Anchor_BareTransferThread)->UseRealTime()->MinTime(0.5);

bench_support::RatioEntry r1{"BM_Http2GetKeptAlive/min_time:0.500/real_time", "BM_Anchor_CurlEasyKeptAlive/min_time:0.500/real_time",
                             "requests per second; aim: at least 0.9x", bench_support::RatioForm::Speed};
bench_support::RatioEntry r4{"BM_Http2GetFramePolled/min_time:0.500/real_time", "BM_Anchor_CurlEasyKeptAlive/min_time:0.500/real_time",
                             "requests per second on a frame's path (Poll(0) each frame)", bench_support::RatioForm::Speed};
// What the request layer and the client add to the hand-off itself.
bench_support::RatioEntry r2{"BM_Http2GetKeptAlive/min_time:0.500/real_time",
                             "BM_Anchor_BareTransferThread/min_time:0.500/real_time",
                             "requests per second beside the bare hand-off", bench_support::RatioForm::Speed};
// What a hand-off costs that sleeps at every step, which a frame never waits for.
bench_support::RatioEntry r3{"BM_Anchor_BareTransferThread/min_time:0.500/real_time",
                             "BM_Anchor_CurlEasyKeptAlive/min_time:0.500/real_time",
                             "requests per second of the bare hand-off beside the easy handle",
                             bench_support::RatioForm::Speed};

}  // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    const int rc = bench_support::RunBenchmarksWithRatios(
        argc, argv, {.statistic = bench_support::Statistic::Median, .repetitions = 12});
    Service().Stop();
    return rc;
}
