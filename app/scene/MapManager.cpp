/*
 * Moves the client from one scene to the next. TravelToScene exits the current module, picks or
 * makes the module for the scene name and starts LoadScene as a routine, which enters that module
 * once the load has finished and no newer load has begun. In between, a frame hook ticks the world
 * map or arena module while its mapStatus is above 0. The current switcher, the two factories and
 * the terrain release live in one state block outside the component, so they can be set before a
 * switcher exists. Requests for UI resources are passed on to UIManager, with their routines
 * started on this component.
 */
#include "app/scene/MapManager.h"

#include <utility>

#include "app/scene/ArenaModule.h"
#include "app/scene/InCityModule.h"
#include "app/scene/LoginModule.h"
#include "app/scene/WorldMapModule.h"
#include "app/state/GameInstance.h"
#include "app/state/WorldObject.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Wait.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/public_enums.pb.h"

namespace app {
namespace {

// The weak pointer leaves the switcher's lifetime to the engine; this block only remembers which
// one is current.
struct SwitcherState {
    std::weak_ptr<MapManager> current;
    MapManager::WorldMapModuleFactory makeWorldMap;
    MapManager::ArenaModuleFactory makeArena;
    std::function<void()> releaseAllTerrain;
};

// The block is allocated once and never deleted, so it stays valid while other statics are
// destroyed at exit.
SwitcherState& State() {
    static SwitcherState* state = [] {
        auto* s = new SwitcherState();
        platform::StateRegistry::Register("app.MapManager", [] {
            // State() is called when the reset runs, not during registration: calling it while the
            // static above is still being initialised would re-enter that initialisation. The live
            // switcher is destroyed first, then the assignment also clears the factories and the
            // terrain release.
            auto& st = State();
            if (auto m = st.current.lock()) engine::EngineObject::Destroy(m);
            st = SwitcherState();
        });
        return s;
    }();
    return *state;
}

// Falls back to the default module when no factory is set or the factory returns null, so callers
// get a module either way.
std::shared_ptr<WorldMapModule> MakeWorldMapModule() {
    if (auto& make = State().makeWorldMap) {
        if (auto made = make()) return made;
        engine::Debug::LogError("MapManager: the world map module factory made no module; using the default one");
    }
    return std::make_shared<WorldMapModule>();
}

std::shared_ptr<ArenaModule> MakeArenaModule() {
    if (auto& make = State().makeArena) {
        if (auto made = make()) return made;
        engine::Debug::LogError("MapManager: the arena module factory made no module; using the default one");
    }
    return std::make_shared<ArenaModule>();
}

}  // namespace

MapManager::MapManager() = default;
MapManager::~MapManager() = default;

// A switcher that is still referenced but no longer alive is replaced too. The new object is
// marked to outlive scene loads, because the routine that waits for a load is started on this
// component.
MapManager& MapManager::Instance() {
    auto current = State().current.lock();
    if (current && current->IsAlive()) return *current;
    auto go = engine::GameObject::Create("MapManager");
    engine::GameObject::DontDestroyOnLoad(go);
    auto made = go->AddComponent<MapManager>();
    State().current = made;
    return *made;
}

bool MapManager::Exists() {
    auto current = State().current.lock();
    return current && current->IsAlive();
}

void MapManager::Awake() {
    // The newest switcher becomes the current one, even if an older one is still alive.
    State().current = std::static_pointer_cast<MapManager>(shared_from_this());
    loginModule_ = nullptr;
    worldMapModule_ = nullptr;
    mapModule_ = nullptr;
    // The current world-map or arena module is ticked after every component's update.
    tickHook_ = engine::FrameLoop::Instance().AddHook(engine::FramePhase::AfterUpdate, [this] { TickModule(); },
                                                      GetLifeToken());
    // The screen manager's routines run on the switcher.
    UIManager::Instance().SetRoutineHost(std::static_pointer_cast<engine::Component>(shared_from_this()));
}

void MapManager::OnDestroy() {
    engine::FrameLoop::Instance().RemoveHook(tickHook_);
    tickHook_ = 0;
    // Only the current switcher clears the entry. If a newer one has already registered itself in
    // Awake, the end of the older one must not remove it.
    if (State().current.lock().get() == this) State().current.reset();
}

// The world map has precedence; the arena is looked at only when no world map module is held or
// its mapStatus is not above 0. TravelToScene sets the status to 0 when it selects either module,
// so neither is ticked while its scene loads.
void MapManager::TickModule() {
    if (!isActiveAndEnabled()) return;
    if (worldMapModule_ && worldMapModule_->mapStatus > 0) {
        worldMapModule_->Update();
    } else if (arenaModule_ && arenaModule_->mapStatus > 0) {
        arenaModule_->Update();
    }
}

void MapManager::TravelToScene(const std::string& toSceneName, bool isStartScene) {
    // The exit comes before the branches below drop their pointers, so the old module is still
    // held by its own member during OnExit. On the first travel there is nothing to exit.
    if (mapModule_) mapModule_->OnExit();

    if (toSceneName == "LoginScene") {
        worldMapModule_ = nullptr;
        arenaModule_ = nullptr;
        inCityModule_ = nullptr;
        if (!loginModule_) loginModule_ = std::make_shared<app::LoginModule>();
        mapModule_ = loginModule_;
    } else if (toSceneName == "InCityScene") {
        // The login module is not dropped here, so a later return to LoginScene reuses it; the
        // branch for TheWorld does drop it.
        worldMapModule_ = nullptr;
        arenaModule_ = nullptr;
        if (!inCityModule_) inCityModule_ = std::make_shared<app::InCityModule>();
        mapModule_ = inCityModule_;
    } else if (toSceneName == "TheWorld") {
        arenaModule_ = nullptr;
        inCityModule_ = nullptr;
        loginModule_ = nullptr;
        if (!worldMapModule_) worldMapModule_ = MakeWorldMapModule();
        // A reused module still carries the status of its last visit, for example 1 | 2 = 3 from
        // the default OnEnter. With 0 it is not ticked again until OnEnter raises the status.
        worldMapModule_->mapStatus = 0;
        mapModule_ = worldMapModule_;
    } else if (toSceneName == "Arena") {
        // While an arena module is held, the world map and city pointers are already empty: the
        // first arena entry cleared them, and the branches that fill them drop the arena.
        if (arenaModule_) {
            // The held arena was exited above as the current module; its exit runs once more here.
            arenaModule_->OnExit();
            if (auto& release = State().releaseAllTerrain) release();
        } else {
            worldMapModule_ = nullptr;
            inCityModule_ = nullptr;
        }
        // Unlike the other modules, an arena module is never reused; each travel to Arena makes a
        // fresh one.
        arenaModule_ = MakeArenaModule();
        arenaModule_->mapStatus = 0;
        mapModule_ = arenaModule_;
    }
    // Any other name keeps the exited module current; it is entered again after the load.

    if (isStartScene) core::EventManager::Instance().Publish<std::int32_t>(core::MapLoadingProgress, 0);
    StartRoutine(LoadScene(toSceneName, mapModule_));
}

// The parameters are taken by value because the routine goes on after its caller has returned.
// Holding newMapModule also keeps the target alive and unchanged when a later travel replaces
// mapModule_.
engine::Routine MapManager::LoadScene(std::string sceneName, std::shared_ptr<MapModule> newMapModule) {
    auto op = engine::SceneManager::Instance().LoadSceneAsync(sceneName);
    if (!op) co_return;  // unknown scene (logged by the scene manager): no module is entered
    // A later travel's load overtakes this one: its scene replaces this one and its travel has
    // exited this module already, so only the latest load enters its module.
    auto latest = latestLoad_;
    // The ticket is taken only after the load was accepted, so an unknown scene does not overtake
    // a load in progress. Example: one travel takes ticket 1 and the next takes 2; when the first
    // load is done it compares 2 with its own 1 and leaves without entering. The counter is
    // reached through a local shared pointer, so nothing after the wait reads a member of the
    // switcher.
    const std::uint64_t ticket = ++*latest;
    while (!op->isDone()) co_await engine::Wait::Seconds(0.2f);
    // Failure is tested before the ticket, so a failed load is logged as an error even when it has
    // also been overtaken.
    if (op->failed()) {
        engine::Debug::LogError("MapManager: scene " + sceneName + " failed to load; its module is not entered");
        co_return;
    }
    if (*latest != ticket) {
        engine::Debug::Log("MapManager: the load of " + sceneName + " was overtaken by a later travel");
        co_return;
    }
    engine::Resources::UnloadUnusedAssets();
    // The module is null when the very first travel names a scene that no branch of TravelToScene
    // knows.
    if (newMapModule) newMapModule->OnEnter();
    engine::Resources::UnloadUnusedAssets();
}

// Ids are only collected here. allWorldObjDics itself is not changed, so the loop's iterators stay
// valid.
void MapManager::ReleaseCacheBeforeChangeCity() {
    auto& game = GameInstance::Instance();
    const auto& own = game.OwnPlayerTroopData();
    // Without an own troop yet, every object but the cities goes.
    for (const auto& [key, obj] : game.allWorldObjDics) {
        if (!obj || obj->type == msg::enums::citySprite) continue;
        if (own && obj->id == own->id) continue;
        game.toDestroyWorldObjList.insert(obj->id);
    }
}

engine::Routine MapManager::WaitLoadUIResource(std::string name, UIManager::Callback callback) {
    return UIManager::WaitLoadUIResource(std::move(name), std::move(callback));
}

engine::Routine MapManager::WaitLoad3DUIResource(std::string name, std::shared_ptr<engine::Transform> parent,
                                                 std::int64_t id, std::shared_ptr<engine::Transform> camera,
                                                 UIManager::Callback callback) {
    return UIManager::WaitLoad3DUIResource(std::move(name), std::move(parent), id, std::move(camera),
                                           std::move(callback));
}

engine::Routine MapManager::WaitLoad3DUIResource(std::string name, engine::Vector3 position, std::int64_t id,
                                                 std::shared_ptr<engine::Transform> camera,
                                                 UIManager::Callback callback, std::int32_t offsetUp) {
    return UIManager::WaitLoad3DUIResource(std::move(name), position, id, std::move(camera), std::move(callback),
                                           offsetUp);
}

// The routine is not handed back, so the callback is the caller's only way to learn the result.
void MapManager::CreateUIByRoutine(const std::string& name, UIManager::Callback callback) {
    StartRoutine(WaitLoadUIResource(name, std::move(callback)));
}

void MapManager::Create3DUIByRoutine(const std::string& name, const std::shared_ptr<engine::Transform>& parent,
                                     std::int64_t id, const std::shared_ptr<engine::Transform>& camera,
                                     UIManager::Callback callback) {
    StartRoutine(WaitLoad3DUIResource(name, parent, id, camera, std::move(callback)));
}

void MapManager::Create3DUIByRoutine(const std::string& name, const engine::Vector3& position, std::int64_t id,
                                     const std::shared_ptr<engine::Transform>& camera, UIManager::Callback callback,
                                     std::int32_t offsetUp) {
    StartRoutine(WaitLoad3DUIResource(name, position, id, camera, std::move(callback), offsetUp));
}

// A world map module that is already held stays in use; the new factory counts from the next time
// one has to be made.
void MapManager::SetWorldMapModuleFactory(WorldMapModuleFactory factory) { State().makeWorldMap = std::move(factory); }

// Takes effect at the next travel to Arena, since that always makes a module.
void MapManager::SetArenaModuleFactory(ArenaModuleFactory factory) { State().makeArena = std::move(factory); }

void MapManager::SetReleaseAllTerrain(std::function<void()> release) { State().releaseAllTerrain = std::move(release); }

}  // namespace app
