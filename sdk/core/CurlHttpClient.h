#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sdk/core/HttpClient.h"
#include "sdk/core/MainThreadQueue.h"

typedef void CURLM;
typedef void CURL;

namespace sdk {

// The HTTP client of the game: libcurl's multi interface with OpenSSL, driven by a worker thread of
// its own, so name resolution, handshakes and transfers never run inside a frame; connections are
// kept alive and reused. Requests sent on the thread that polls (the main thread) start at its
// next Poll, the frame's after every update, so a frame's requests cost one wake-up of the worker
// together, and none when a Poll waits and drives them itself. The worker sleeps in curl's poll of
// its sockets while transfers run, until one is ready, a time-out of curl's is due or a request
// (or the client's end) wakes it, and on a condition variable while it has none. A Poll that waits for an answer anyway (never a frame's)
// drives the transfers itself on its own thread while the worker is not inside the multi handle,
// which saves the hand-offs between threads; the worker then waits for the multi handle to be free
// or needed. The worker loads the trust store once when it starts and hands it to every
// connection. Completions and progress notifications reach the main thread only through the
// client's main-thread queue, which Poll drains. Peer and host verification are always on; the
// trusted authority comes from the settings. A reply body past the cap fails its request.
class CurlHttpClient : public HttpClient {
public:
    struct Config {
        std::string caFile;  // empty: the system's trust store
        long connectTimeoutMs = 10000;
        long requestTimeoutMs = 30000;
        std::size_t maxBodyBytes = 0;  // 0: no cap
    };

    // Configured from SdkSettings (the account service's client, with its reply cap).
    CurlHttpClient();
    explicit CurlHttpClient(Config config);
    // Stops the worker; requests still in flight are dropped unanswered.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    // Any thread. A request sent on the thread that polls starts at its next Poll (or StartSent);
    // one sent on any other thread starts at once.
    void Send(HttpRequest request, Completion done) override;
    // Starts the requests the polling thread sent since its last Poll.
    void StartSent() override;
    // Main thread: runs the completions and notifications that are ready, waiting at most waitMs
    // for one while requests are pending (driving the transfers meanwhile when the worker is not).
    void Poll(int waitMs = 0) override;
    std::size_t Pending() const override { return pending_->load(); }
    // Completions waiting for the next Poll.
    std::size_t Ready() const { return ready_->Count(); }
    // How many times the trust store was loaded (once, when the worker started).
    int TrustStoreLoads() const { return trustStoreLoads_.load(); }
    // How many times sent requests woke the thread that drives the transfers.
    int RequestWakeUps() const { return requestWakeUps_.load(); }

    struct Transfer;
    // The driver of the transfers: queues a notification or completion for the main thread.
    void Notify(MainThreadQueue::Action action);

private:
    // Who may use the multi handle (curl's multi handle is used by one thread at a time; only
    // curl_multi_wakeup may be called from any thread).
    enum class Driver { None, Worker, Caller };

    void Run();
    // The driver: starts the transfers that arrived, advances every transfer and posts the
    // completions of those that finished.
    void Advance();
    // The driver, under mutex_: takes the requests sent since it last looked.
    void TakeInbox();
    // Any thread: makes the worker look at the state again.
    void WakeWorker();
    // Any thread: has the requests in the inbox started by whoever may take the multi handle.
    void Kick();
    void Start(std::unique_ptr<Transfer> transfer);
    // A waiting Poll: until something is ready or the deadline passes, takes the multi handle when
    // it is free (asking the worker to leave it) and drives the transfers, or else sleeps until the
    // worker posts something.
    void Wait(std::chrono::steady_clock::time_point deadline);
    // The caller, holding the multi handle: drives until something is ready or the deadline, then
    // hands what still runs back to the worker.
    void Drive(std::chrono::steady_clock::time_point deadline);

    Config config_;
    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    // The worker sleeps here while it has nothing to do or a caller drives (or waits to), until
    // the signal changes: its own lock, so a wake-up never makes a caller wait for the worker.
    std::mutex workerMutex_;
    std::condition_variable workerWake_;
    std::atomic<std::uint32_t> workerSignal_{0};  // changed under workerMutex_
    // A waiting Poll sleeps here until something is ready or the multi handle is free.
    std::condition_variable callerWake_;
    std::vector<std::unique_ptr<Transfer>> inbox_;  // guarded by mutex_
    std::atomic<bool> inboxFilled_{false};           // written under mutex_
    bool stop_ = false;                             // guarded by mutex_
    std::atomic<Driver> driver_{Driver::None};       // written under mutex_
    bool started_ = false;                          // guarded by mutex_: the trust store is loaded
    bool callerWaiting_ = false;                    // guarded by mutex_
    // Used only by the driver; handed from one driver to the next under mutex_.
    void* store_ = nullptr;
    bool drivenByCaller_ = false;
    std::vector<CURL*> idle_;
    std::map<CURL*, std::unique_ptr<Transfer>> active_;
    // Swapped with the inbox, so neither allocates once both have grown to the load.
    std::vector<std::unique_ptr<Transfer>> arrived_;
    // Shared with the actions and the poll that runs them, so a completion may destroy the client.
    std::shared_ptr<MainThreadQueue> ready_ = std::make_shared<MainThreadQueue>();
    std::shared_ptr<std::atomic<std::size_t>> pending_ = std::make_shared<std::atomic<std::size_t>>(0);
    std::atomic<int> trustStoreLoads_{0};
    std::atomic<int> requestWakeUps_{0};
    // The thread that last polled, and whether it sent since.
    std::atomic<std::thread::id> pollThread_{};
    std::atomic<bool> sentSincePoll_{false};
    // Cleared by the destructor; held by a Poll whose completions may destroy the client.
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    std::thread worker_;
};

}  // namespace sdk
