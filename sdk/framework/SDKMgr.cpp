/*
 * Keeps the module list, the root object and the action queue in one state object that a reset
 * callback empties. Init creates the root, whose SDKBehaviour then drives the frame passes, and
 * sorts and initialises the modules. Frame, focus and pause passes share EachModule, while release
 * walks a copy backwards.
 */
#include "sdk/framework/SDKMgr.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/framework/SDKBehaviour.h"

namespace kmw {
namespace {

struct State {
    std::shared_ptr<engine::GameObject> root;
    std::optional<std::vector<std::shared_ptr<SDKBase>>> modules;
    std::recursive_mutex queueLock;  // an action may queue another from inside a pass
    std::deque<SDKAction> queue;
};

State& S() {
    static State* state = [] {
        auto* s = new State();
        platform::StateRegistry::Register("kmw.SDKMgr", [] {
            auto& st = S();
            std::lock_guard lock(st.queueLock);
            st.queue.clear();
            st.modules.reset();
            st.root.reset();
        });
        return s;
    }();
    return *state;
}

// f must not unregister its own or an earlier module: with A, B, C, removing A at index 0 moves B
// there, and the pass goes on with C.
template <class F>
void EachModule(F f) {
    auto& modules = S().modules;
    if (!modules) return;
    for (std::size_t i = 0; i < modules->size(); ++i) {
        // By index: a module may register another during the pass.
        auto module = (*modules)[i];
        if (module) f(*module);
    }
}

}  // namespace

bool SDKMgr::RegisterSDK(const std::shared_ptr<SDKBase>& baseSDK) {
    if (!baseSDK) return false;
    engine::Debug::Log("RegisterSDK... [" + baseSDK->IdentifyID() + "]");
    auto& modules = S().modules;
    if (!modules) modules.emplace();
    // Duplicates are found by pointer, not by IdentifyID, so two objects with the same name are
    // both kept.
    if (std::find(modules->begin(), modules->end(), baseSDK) != modules->end()) {
        engine::Debug::LogWarning("RegisterSDK BaseSDK [" + baseSDK->IdentifyID() + "] Aready Registered!");
        return false;
    }
    modules->push_back(baseSDK);
    return true;
}

bool SDKMgr::UnRegisterSDK(const std::shared_ptr<SDKBase>& baseSDK) {
    auto& modules = S().modules;
    if (!modules) return false;
    auto found = std::find(modules->begin(), modules->end(), baseSDK);
    if (found == modules->end()) return false;
    modules->erase(found);
    return true;
}

void SDKMgr::Init() {
    SDKRootObjectInit();
    SDKInit();
}

// SDKBehaviour makes the same two calls each frame, so calling this as well gives a second pass.
void SDKMgr::Update() {
    SDKUpdate();
    SDKRunAction();
}

void SDKMgr::Release() { SDKRelease(); }
void SDKMgr::AppFocusChange(bool isFocus) { OnAppFocusChange(isFocus); }
void SDKMgr::AppPauseChange(bool isPause) { OnAppPauseChange(isPause); }

void SDKMgr::RunOnMainThread(SDKAction action) {
    auto& s = S();
    std::lock_guard lock(s.queueLock);
    s.queue.push_back(std::move(action));
}

std::vector<std::shared_ptr<SDKBase>> SDKMgr::Modules() {
    const auto& modules = S().modules;
    return modules ? *modules : std::vector<std::shared_ptr<SDKBase>>();
}

bool SDKMgr::HasList() { return S().modules.has_value(); }

std::shared_ptr<engine::GameObject> SDKMgr::RootObject() {
    auto& root = S().root;
    // Drops a root the engine has destroyed, so the next Init builds a new one.
    if (root && !root->IsAlive()) root.reset();
    return root;
}

std::size_t SDKMgr::PendingActions() {
    auto& s = S();
    std::lock_guard lock(s.queueLock);
    return s.queue.size();
}

void SDKMgr::SDKRootObjectInit() {
    if (RootObject()) return;
    auto root = engine::GameObject::Create("SDKRoot");
    root->AddComponent<SDKBehaviour>();
    engine::GameObject::DontDestroyOnLoad(root);
    S().root = root;
}

void SDKMgr::SDKInit() {
    auto& modules = S().modules;
    if (!modules) return;
    // Orders 6, 1, 4 become 1, 4, 6, and equal orders keep their registration order. A module
    // registered during the pass below is appended and initialised last, whatever its order.
    std::stable_sort(modules->begin(), modules->end(), [](const auto& a, const auto& b) {
        const int oa = a ? a->Order() : 0;
        const int ob = b ? b->Order() : 0;
        return oa < ob;
    });
    EachModule([](SDKBase& m) { m.SDKInit(); });
}

void SDKMgr::SDKUpdate() {
    EachModule([](SDKBase& m) { m.SDKUpdate(); });
}

void SDKMgr::SDKRelease() {
    if (!S().modules) return;
    // The copy lets a module unregister itself while being released. The list itself is kept, so a
    // later Init starts the same modules again.
    const auto copy = *S().modules;
    for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
        if (*it) (*it)->SDKRelease();
    }
}

void SDKMgr::OnAppFocusChange(bool isFocus) {
    EachModule([isFocus](SDKBase& m) { m.SDKAppFocusChange(isFocus); });
}

void SDKMgr::OnAppPauseChange(bool isPause) {
    EachModule([isPause](SDKBase& m) { m.SDKAppPauseChange(isPause); });
}

void SDKMgr::SDKRunAction() {
    auto& s = S();
    std::lock_guard lock(s.queueLock);
    while (!s.queue.empty()) {
        // Taken off the queue before it runs, so an action that throws is not repeated. One that
        // always queues itself again would keep this loop from ending.
        SDKAction action = std::move(s.queue.front());
        s.queue.pop_front();
        action.Run();
    }
}

}  // namespace kmw
