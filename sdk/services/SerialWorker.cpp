/*
 * Runs posted tasks on one thread, which the first Post starts. The mutex guards the queue and
 * both flags. One condition variable announces new tasks, finished tasks and the stop, so each
 * waiter tests its own predicate again after a wake.
 */
#include "sdk/services/SerialWorker.h"

#include <exception>

#include "sdk/services/LogUtil.h"

namespace sdk {

SerialWorker::SerialWorker(std::string name) : name_(std::move(name)) {}

SerialWorker::~SerialWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    // Without any Post there is no thread to join.
    if (thread_.joinable()) thread_.join();
}

void SerialWorker::Post(Task task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    changed_.notify_all();
}

void SerialWorker::WaitIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return tasks_.empty() && !running_; });
}

bool SerialWorker::Idle() const {
    std::lock_guard lock(mutex_);
    return tasks_.empty() && !running_;
}

void SerialWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
        if (tasks_.empty()) return;  // stopping, and nothing left to run
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        running_ = true;
        // The lock is released during the task, so a task may itself Post; running_ keeps WaitIdle
        // waiting although the queue may already be empty.
        lock.unlock();
        try {
            if (task) task();
        } catch (const std::exception& e) {
            LogUtil::EngineError(name_ + " task failed: " + e.what());
        } catch (...) {
            LogUtil::EngineError(name_ + " task failed");
        }
        lock.lock();
        running_ = false;
        changed_.notify_all();
    }
}

}  // namespace sdk
