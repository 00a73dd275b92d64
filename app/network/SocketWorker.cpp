#include "app/network/SocketWorker.h"

#include <exception>

#include "platform/engine/Debug.h"

namespace app {

SocketWorker::SocketWorker() : guard_(asio::make_work_guard(io_)) {
    thread_ = std::thread([this] {
        for (;;) {
            try {
                io_.run();
                return;
            } catch (const std::exception& e) {
                // A completion handler must not end the worker.
                engine::Debug::LogException(std::string("socket worker: ") + e.what());
            }
        }
    });
}

SocketWorker::~SocketWorker() {
    guard_.reset();
    io_.stop();
    if (thread_.joinable()) thread_.join();
    // Handlers that never ran are destroyed with io_, releasing what they held.
}

}  // namespace app
