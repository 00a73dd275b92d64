#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "nlohmann/json_fwd.hpp"

namespace engine {

class AsyncOperation;
class Scene;

// The loaded scenes. New objects go to the active scene; objects kept with DontDestroyOnLoad live in
// the persistent scene, which no load replaces. Scenes are built from scene templates:
//   { "roots": [ ...template nodes... ] }
// found by name through the scene source (by default the built-in resources, then the asset pack).
class SceneManager {
public:
    using SceneSource = std::function<std::shared_ptr<const nlohmann::json>(const std::string& name)>;

    static SceneManager& Instance();

    std::shared_ptr<Scene> GetActiveScene();
    std::shared_ptr<Scene> PersistentScene();
    // The active scene first, then the persistent one.
    std::vector<std::shared_ptr<Scene>> GetLoadedScenes();

    // Starts loading a scene in single mode: when it is done, every loaded scene but the persistent
    // one is destroyed and the new scene becomes the active one. The load takes LoadFrames() frames
    // (progress rises meanwhile) and completes within a frame, before the frame's Start pass.
    // None, with a log line, for a scene name the source does not know.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Loads at once (the same steps, without waiting for a frame). False for an unknown or broken scene.
    bool LoadScene(const std::string& name);
    // Whether the source holds the scene as a scene template; when not, `why` says what is wrong.
    bool CanLoad(const std::string& name, std::string* why = nullptr);

    void SetSceneSource(SceneSource source);
    void SetLoadFrames(int frames) { loadFrames_ = frames < 1 ? 1 : frames; }
    int LoadFrames() const { return loadFrames_; }

    // Called by the frame loop.
    void ProcessLoads();

    // Destroys every scene (the persistent one included) and starts again with an empty active scene.
    void Reset();

private:
    SceneManager();

    struct PendingLoad {
        std::string name;
        std::shared_ptr<const nlohmann::json> data;
        std::shared_ptr<AsyncOperation> op;
        int frames = 0;
    };

    bool Activate(const std::string& name, const nlohmann::json& data);
    std::shared_ptr<const nlohmann::json> FindScene(const std::string& name);

    std::shared_ptr<Scene> active_;
    std::shared_ptr<Scene> persistent_;
    std::vector<PendingLoad> pending_;
    SceneSource source_;
    int loadFrames_ = 2;
    int nextHandle_ = 1;
};

}  // namespace engine
