#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "sdk/core/RoutineProxy.h"

namespace sdk {

// The SDK's task runner on a hidden object that survives scene changes: named waiting tasks, each
// bounded by an owner's life, that can be stopped, suspended and resumed. It carries the newer SDK
// pump. Main thread only; the table has no lock.
class ORNRoutineMgr : public engine::Component {
public:
    static constexpr const char* kNamePrefix = "ORNRoutine";
    static constexpr std::size_t kSoftLimit = 1000;

    ORNRoutineMgr();

    // The runner, created on first use with its hidden object.
    static std::shared_ptr<ORNRoutineMgr> Runner();
    static bool HasRunner();

    // Starts a task; a blank name gets a unique one; an owner of none is the runner's object.
    // Returns the engine's handle of the driver.
    static int StartRoutine(RoutineEnumerator task, const std::string& name = std::string(),
                            const std::shared_ptr<engine::GameObject>& owner = nullptr);
    static void StopRoutine(const std::string& name);
    static void StopAllRoutines();
    static void SuspendRoutine(const std::string& name);
    static void ResumeRoutine(const std::string& name);
    static bool HasRoutine(const std::string& name);
    static void DelayCall(float seconds, std::function<void()> action);
    static void CallEndOfFrame(std::function<void()> action);
    static std::string GetUniqueName(const std::string& prefix);
    static std::size_t Count();

private:
    static engine::Routine Drive(std::shared_ptr<RoutineProxy> task);
    static void End(const std::shared_ptr<RoutineProxy>& task);
};

}  // namespace sdk
