/*
 * Loads scenes by name and swaps them in for the active one, while a second scene persists across
 * loads. LoadScene activates at once; LoadSceneAsync finds its data at once but queues it, and
 * ProcessLoads counts the frames and activates it later. Both end in Activate, which builds the
 * new objects before it destroys the old ones. Handles come from one counter that Reset does not
 * rewind, so a new scene never reuses an earlier number.
 */
#include "platform/engine/SceneManager.h"

#include "nlohmann/json.hpp"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Misses.h"
#include "platform/engine/ReleaseQueue.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneTemplates.h"
#include "platform/engine/TemplateReader.h"
#include "platform/runtime/StateRegistry.h"

namespace engine {

SceneManager& SceneManager::Instance() {
    // The instance is never deleted, so it stays usable during program exit. The hook calls
    // Instance itself and so must not run before this initialiser has returned.
    static SceneManager* instance = [] {
        auto* m = new SceneManager();
        platform::StateRegistry::Register("engine.SceneManager", [] { SceneManager::Instance().Reset(); });
        return m;
    }();
    return *instance;
}

SceneManager::SceneManager() {
    active_ = std::make_shared<Scene>("Untitled", nextHandle_++);
    persistent_ = std::make_shared<Scene>("DontDestroyOnLoad", nextHandle_++);
}

std::shared_ptr<Scene> SceneManager::GetActiveScene() { return active_; }

std::shared_ptr<Scene> SceneManager::PersistentScene() { return persistent_; }

std::vector<std::shared_ptr<Scene>> SceneManager::GetLoadedScenes() { return {active_, persistent_}; }

void SceneManager::SetSceneSource(SceneSource source) { source_ = std::move(source); }

std::shared_ptr<const nlohmann::json> SceneManager::FindScene(const std::string& name) {
    // An installed source replaces the default lookup: a name it does not know is not tried in
    // SceneTemplates.
    if (source_) return source_(name);
    return SceneTemplates::Find(name);
}

// Applies the same shape checks as Activate but builds nothing. `why` is written only on a fault.
// An object without "roots" passes and loads as an empty scene.
bool SceneManager::CanLoad(const std::string& name, std::string* why) {
    auto data = FindScene(name);
    const char* fault = nullptr;
    if (!data) {
        fault = "is not in the built-in resources or the pack, or cannot be read";
    } else if (!data->is_object()) {
        fault = "is not a scene template";
    } else if (auto roots = data->find("roots"); roots != data->end() && !roots->is_array()) {
        fault = "is not a scene template: its roots are not a list";
    }
    if (fault != nullptr && why != nullptr) *why = fault;
    return fault == nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto data = FindScene(name);
    if (!data) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded: it is not in the built-in resources or the pack");
        Misses::Record(MissKind::Asset, name);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // Only a missing template is refused here. One of the wrong shape is queued like any other,
    // and its fault shows when Activate turns it down.
    pending_.push_back({name, std::move(data), op, 0});
    return op;
}

bool SceneManager::LoadScene(const std::string& name) {
    auto data = FindScene(name);
    if (!data) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded: it is not in the built-in resources or the pack");
        Misses::Record(MissKind::Asset, name);
        return false;
    }
    return Activate(name, *data);
}

void SceneManager::ProcessLoads() {
    // Loads finish in the order they were started; each replaces what was loaded before it.
    for (std::size_t i = 0; i < pending_.size();) {
        auto& p = pending_[i];
        ++p.frames;
        if (p.frames < loadFrames_) {
            // With loadFrames_ at 2, the first pass reports 0.9 * 1 / 2 = 0.45 and the second
            // activates the scene.
            p.op->SetProgress(0.9f * static_cast<float>(p.frames) / static_cast<float>(loadFrames_));
            ++i;
            continue;
        }
        // The entry leaves the queue before Activate runs, because a change to pending_ meanwhile
        // could leave p dangling. i stays put: the next entry has slid into its place.
        PendingLoad load = std::move(p);
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        bool ok = Activate(load.name, *load.data);
        load.op->Complete(!ok);
    }
}

bool SceneManager::Activate(const std::string& name, const nlohmann::json& data) {
    if (!data.is_object()) {
        Debug::LogError("Scene '" + name + "' is not a scene template");
        return false;
    }
    const auto roots = data.find("roots");
    if (roots != data.end() && !roots->is_array()) {
        Debug::LogError("Scene '" + name + "': roots is not a list");
        return false;
    }
    // Build first: a scene that cannot be built leaves the current one in place.
    std::vector<std::shared_ptr<GameObject>> built;
    if (roots != data.end()) {
        for (const auto& node : *roots) {
            // A root that cannot be built is dropped; the scene still loads with the others.
            if (auto go = TemplateReader::Build(node, name)) built.push_back(std::move(go));
        }
    }
    // active_ goes on naming the old scene while its objects are destroyed, and is replaced only
    // afterwards.
    auto old = active_;
    old->loaded_ = false;
    old->DestroyAll();
    active_ = std::make_shared<Scene>(name, nextHandle_++);
    for (auto& go : built) {
        active_->AddRoot(go);
    }
    // A second pass, so that every root is listed in the new scene before the first one is
    // refreshed.
    for (auto& go : built) go->RefreshActive();
    return true;
}

void SceneManager::Reset() {
    pending_.clear();
    active_->loaded_ = false;
    active_->DestroyAll();
    persistent_->DestroyAll();
    active_ = std::make_shared<Scene>("Untitled", nextHandle_++);
    persistent_ = std::make_shared<Scene>("DontDestroyOnLoad", nextHandle_++);
    source_ = nullptr;
    loadFrames_ = 2;
    // A reset runs outside any object code: what it destroyed can go at once.
    ReleaseQueue::Instance().Drain();
}

}  // namespace engine
