#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/UIManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Vector3.h"

namespace app {

class ArenaModule;
class InCityModule;
class LoginModule;
class MapModule;
class WorldMapModule;

// The scene switcher: a component on the persistent boot object that owns the current scene
// module, decides per scene name whether a module is reused or made, loads the scene and enters
// the module once the load is done. Main thread only.
class MapManager : public engine::Component {
public:
    using WorldMapModuleFactory = std::function<std::shared_ptr<app::WorldMapModule>()>;
    using ArenaModuleFactory = std::function<std::shared_ptr<app::ArenaModule>()>;

    MapManager();
    ~MapManager() override;

    // The switcher the engine created last; before any exists, one made on a persistent object
    // of its own.
    static MapManager& Instance();
    // True while a switcher exists (asking does not make one).
    static bool Exists();

    const std::shared_ptr<MapModule>& CurrMapModule() const { return mapModule_; }
    const std::shared_ptr<app::LoginModule>& LoginModule() const { return loginModule_; }
    const std::shared_ptr<app::InCityModule>& InCityModule() const { return inCityModule_; }
    const std::shared_ptr<app::WorldMapModule>& WorldMapModule() const { return worldMapModule_; }
    const std::shared_ptr<app::ArenaModule>& ArenaModule() const { return arenaModule_; }

    // Which modules the switcher holds (not which scene is current).
    bool IsInWorldMap() const { return worldMapModule_ != nullptr; }
    bool IsInArenaMap() const { return arenaModule_ != nullptr; }
    bool IsInCityMap() const { return inCityModule_ != nullptr; }

    // Leaves the current module, chooses the next one by the scene name and starts loading the
    // scene; returns at once. isStartScene publishes MapLoadingProgress (31005) with 0 first.
    void TravelToScene(const std::string& toSceneName, bool isStartScene);
    // Loads the scene (polling every 0.2 s) and enters the module when it is done, unless a later
    // travel has started a load meanwhile (that travel's module is the one entered).
    engine::Routine LoadScene(std::string sceneName, std::shared_ptr<MapModule> newMapModule);

    // Marks every world object except cities and the player's own troop for destruction by the map.
    void ReleaseCacheBeforeChangeCity();

    // The screen manager's waiting routines, which run on the switcher (it is their routine host).
    static engine::Routine WaitLoadUIResource(std::string name, UIManager::Callback callback);
    static engine::Routine WaitLoad3DUIResource(std::string name, std::shared_ptr<engine::Transform> parent,
                                                std::int64_t id, std::shared_ptr<engine::Transform> camera,
                                                UIManager::Callback callback);
    static engine::Routine WaitLoad3DUIResource(std::string name, engine::Vector3 position, std::int64_t id,
                                                std::shared_ptr<engine::Transform> camera,
                                                UIManager::Callback callback, std::int32_t offsetUp);
    void CreateUIByRoutine(const std::string& name, UIManager::Callback callback);
    void Create3DUIByRoutine(const std::string& name, const std::shared_ptr<engine::Transform>& parent, std::int64_t id,
                             const std::shared_ptr<engine::Transform>& camera, UIManager::Callback callback);
    void Create3DUIByRoutine(const std::string& name, const engine::Vector3& position, std::int64_t id,
                             const std::shared_ptr<engine::Transform>& camera, UIManager::Callback callback,
                             std::int32_t offsetUp);

    // How the modules of the world map and the arena are made; none restores the default module.
    static void SetWorldMapModuleFactory(WorldMapModuleFactory factory);
    static void SetArenaModuleFactory(ArenaModuleFactory factory);
    // Unloads every loaded world terrain tile; run when an arena module replaces another.
    static void SetReleaseAllTerrain(std::function<void()> release);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void TickModule();

    std::shared_ptr<MapModule> mapModule_;
    std::shared_ptr<app::LoginModule> loginModule_;
    std::shared_ptr<app::InCityModule> inCityModule_;
    std::shared_ptr<app::WorldMapModule> worldMapModule_;
    std::shared_ptr<app::ArenaModule> arenaModule_;

    int tickHook_ = 0;
    // The ticket of the latest started load; shared with the load routines, which may outlive the
    // switcher by a frame.
    std::shared_ptr<std::uint64_t> latestLoad_ = std::make_shared<std::uint64_t>(0);
};

}  // namespace app
