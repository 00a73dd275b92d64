/*
 * Runs named step functions, each on a coroutine of its own. StartRoutine puts a proxy in the
 * table and starts Drive, which calls the step function, awaits what it yielded and repeats until
 * the function yields nothing, the task is stopped or its owner dies. Stopping, suspending and
 * resuming only set flags on the shared proxy; Drive acts on them when it next wakes. The runner,
 * the table and the name counter share one state, which a reset replaces whole.
 */
#include "sdk/core/ORNRoutineMgr.h"

#include "platform/engine/DeviceClock.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

struct RunnerState {
    std::shared_ptr<engine::GameObject> object;
    std::shared_ptr<ORNRoutineMgr> runner;
    long long counter = 0;
    std::map<std::string, std::shared_ptr<RoutineProxy>> table;
};

RunnerState& State() {
    static RunnerState* state = [] {
        auto* s = new RunnerState();
        platform::StateRegistry::Register("sdk.ORNRoutineMgr", [] { State() = RunnerState(); });
        return s;
    }();
    return *state;
}

// The action is taken by value so that it lives in the coroutine's frame across the suspension.
engine::Routine RunAtEndOfFrame(std::function<void()> action) {
    co_await engine::Wait::EndOfFrame();
    if (action) action();
}

// Only an engine wait is passed through. A yield object, or no item, means one frame, so Drive
// asks a gate's IsDone again frame by frame.
engine::Wait WaitOf(const std::optional<YieldItem>& item) {
    if (item && std::holds_alternative<engine::Wait>(*item)) return std::get<engine::Wait>(*item);
    return engine::Wait::NextFrame();
}

}  // namespace

ORNRoutineMgr::ORNRoutineMgr() { ExcludeFromFramePasses(); }

bool ORNRoutineMgr::HasRunner() {
    auto& s = State();
    return s.runner && s.runner->IsAlive();
}

std::shared_ptr<ORNRoutineMgr> ORNRoutineMgr::Runner() {
    auto& s = State();
    // A runner whose object was destroyed is replaced, while the table is kept.
    if (!HasRunner()) {
        s.object = engine::GameObject::Create("ORNRoutineMgr");
        engine::GameObject::DontDestroyOnLoad(s.object);
        s.runner = s.object->AddComponent<ORNRoutineMgr>();
    }
    return s.runner;
}

std::string ORNRoutineMgr::GetUniqueName(const std::string& prefix) {
    auto& s = State();
    // The counter separates names made within the same tick; the tick count separates them from
    // names made before a reset set the counter back to 0.
    const long long id = s.counter++;
    return prefix + "_" + std::to_string(id) + "_" + std::to_string(engine::DeviceClock::Now().Ticks());
}

int ORNRoutineMgr::StartRoutine(RoutineEnumerator task, const std::string& name,
                                const std::shared_ptr<engine::GameObject>& owner) {
    auto runner = Runner();
    auto& s = State();
    if (s.table.size() > kSoftLimit) LogUtil::EngineError("ORNRoutineMgr: too many tasks (" + std::to_string(s.table.size()) + ")");
    std::string key = name.empty() ? GetUniqueName(kNamePrefix) : name;
    // A name in use does not refuse the new task: the running one is stopped and the new one takes
    // its place.
    if (auto existing = s.table.find(key); existing != s.table.end()) {
        LogUtil::EngineError(key + ", 失败!");
        StopRoutine(key);
    }
    auto proxy = std::make_shared<RoutineProxy>();
    proxy->Enumerator = std::move(task);
    proxy->m_Name = key;
    proxy->m_Owner = owner ? owner->GetLifeToken() : s.object->GetLifeToken();
    // Entered before the driver starts, so a task that ends in its first step finds its entry for
    // End to remove.
    s.table[key] = proxy;
    return runner->Component::StartRoutine(Drive(proxy));
}

engine::Routine ORNRoutineMgr::Drive(std::shared_ptr<RoutineProxy> task) {
    for (;;) {
        const bool ownerAlive = task->m_Owner.IsAlive();
        // A suspended task keeps its last wait item and goes on awaiting it: after a yielded
        // five-second wait, a resumed task may need up to five seconds to take its next step.
        if (!task->m_IsFinished && ownerAlive && task->IsRunning) {
            bool gated = false;
            if (task->current && std::holds_alternative<std::shared_ptr<IYieldObject>>(*task->current)) {
                const auto& gate = std::get<std::shared_ptr<IYieldObject>>(*task->current);
                // A null yield object holds nothing up.
                gated = gate && !gate->IsDone();
            }
            if (!gated) {
                auto next = task->Enumerator ? task->Enumerator() : std::nullopt;
                if (next) {
                    task->current = std::move(next);
                } else {
                    task->m_IsFinished = true;
                }
            }
        }
        // Tested again because the step just taken may have stopped the task or destroyed its
        // owner.
        if (task->m_IsFinished || !task->m_Owner.IsAlive()) {
            End(task);
            co_return;
        }
        // A named wait: the wait item outlives the suspension whole.
        const engine::Wait wait = WaitOf(task->current);
        co_await wait;
    }
}

void ORNRoutineMgr::End(const std::shared_ptr<RoutineProxy>& task) {
    task->m_IsFinished = true;
    auto& table = State().table;
    // The name may already belong to a successor started while this driver was asleep, so the
    // entry goes only if it is still this task's.
    if (auto found = table.find(task->m_Name); found != table.end() && found->second == task) table.erase(found);
}

void ORNRoutineMgr::StopRoutine(const std::string& name) {
    auto& table = State().table;
    if (auto found = table.find(name); found != table.end()) {
        // The driver shares the proxy and still wakes once more; the flag makes it end there
        // without another step.
        found->second->m_IsFinished = true;
        table.erase(found);
    }
}

void ORNRoutineMgr::StopAllRoutines() {
    auto& table = State().table;
    for (auto& [_, task] : table) task->m_IsFinished = true;
    table.clear();
}

void ORNRoutineMgr::SuspendRoutine(const std::string& name) {
    auto& table = State().table;
    if (auto found = table.find(name); found != table.end()) found->second->IsRunning = false;
}

void ORNRoutineMgr::ResumeRoutine(const std::string& name) {
    auto& table = State().table;
    if (auto found = table.find(name); found != table.end()) found->second->IsRunning = true;
}

bool ORNRoutineMgr::HasRoutine(const std::string& name) { return State().table.count(name) != 0; }

std::size_t ORNRoutineMgr::Count() { return State().table.size(); }

void ORNRoutineMgr::DelayCall(float seconds, std::function<void()> action) {
    // Shared, so copies of the step function count together: call 0 yields the wait, call 1 runs
    // the action and ends the task.
    auto step = std::make_shared<int>(0);
    StartRoutine([step, seconds, action]() -> std::optional<YieldItem> {
        if ((*step)++ == 0) return YieldItem(engine::Wait::Seconds(seconds));
        if (action) action();
        return std::nullopt;
    });
}

void ORNRoutineMgr::CallEndOfFrame(std::function<void()> action) {
    // Bypasses the table, so such a call has no name to stop it by and is not counted.
    Runner()->Component::StartRoutine(RunAtEndOfFrame(std::move(action)));
}

}  // namespace sdk
