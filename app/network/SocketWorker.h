#pragma once

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include <thread>

namespace app {

// The socket completion thread: one worker running an io_context on which every connection's
// connect, receive and close completions (and name lookups) run. Handlers keep their
// connection alive, so the worker must outlive only the connections it does not run.
class SocketWorker {
public:
    SocketWorker();
    ~SocketWorker();
    SocketWorker(const SocketWorker&) = delete;
    SocketWorker& operator=(const SocketWorker&) = delete;

    asio::io_context& Context() { return io_; }

private:
    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> guard_;
    std::thread thread_;
};

}  // namespace app
