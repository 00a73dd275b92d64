#include "platform/engine/jobs/ThreadPool.h"

#include <memory>

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/task_arena.h>

namespace engine {
namespace {

std::unique_ptr<oneapi::tbb::global_control> g_control;
std::unique_ptr<oneapi::tbb::task_arena> g_arena;

}  // namespace

void ThreadPool::Start(int threads) {
    Stop();
    // The library lends an arena at most its own worker count; make room for the threads asked
    // for even on machines with fewer cores.
    g_control = std::make_unique<oneapi::tbb::global_control>(oneapi::tbb::global_control::max_allowed_parallelism,
                                                               static_cast<std::size_t>(threads) + 1);
    g_arena = std::make_unique<oneapi::tbb::task_arena>(threads, 0);
    g_arena->initialize();
}

void ThreadPool::Stop() {
    g_arena.reset();
    g_control.reset();
}

bool ThreadPool::Running() { return g_arena != nullptr; }

void ThreadPool::Enqueue(Entry entry) {
    g_arena->enqueue([entry] { entry(); });
}

}  // namespace engine
