#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace sdk {

// One worker thread that runs its tasks one at a time, in the order they were posted, so tasks
// that share a file never overlap. Tasks catch their own failures; one that escapes is written to
// the log and the worker goes on. The destructor runs the tasks already posted, then joins.
class SerialWorker {
public:
    using Task = std::function<void()>;

    explicit SerialWorker(std::string name);
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Any thread.
    void Post(Task task);
    // Waits until every task posted so far has run. Not from a task.
    void WaitIdle();
    bool Idle() const;

private:
    void Run();

    std::string name_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Task> tasks_;
    bool running_ = false;  // a task is under way
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace sdk
