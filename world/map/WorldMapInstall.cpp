/*
 * Connects the world map to the rest of the program: component names, the module factory, the
 * message handlers and three groups of callbacks. Callbacks that need the module look it up on
 * each call instead of keeping it, so they can be installed before a module exists; without one
 * they give null or false, or do nothing.
 */
#include "world/map/WorldMapInstall.h"

#include <memory>

#include "app/boot/GameBoot.h"
#include "app/scene/MapManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/Time.h"
#include "world/camera/CameraManager.h"
#include "world/map/MapHandlers.h"
#include "world/map/WorldMapModule.h"
#include "world/objects/CampJudgment.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/WorldMapSeams.h"
#include "world/render/FogOfWar.h"
#include "world/scene/SceneScripts.h"
#include "world/scenery/MapRender.h"

namespace world {

void InstallWorldMap() {
    // The map's templates name these components.
    auto& components = engine::ComponentRegistry::Instance();
    components.Register<CharacterMovement>("CharacterMovement");
    components.Register<CampJudgment>("CampJudgment");
    RegisterSceneScripts();

    app::MapManager::SetWorldMapModuleFactory([] { return std::make_shared<WorldMapModule>(); });
    MapHandlers::Install();

    auto& seams = WorldMapSeams::Current();
    // The pointer is borrowed from the module's unique_ptr. OnEnter replaces that MapRender, so a
    // caller must ask again rather than keep the pointer.
    seams.worldMapRender = []() -> MapRender* {
        auto module = WorldMapModule::Current();
        return module ? module->mapRender.get() : nullptr;
    };
    seams.worldMapFog = []() -> FogOfWar* {
        auto module = WorldMapModule::Current();
        return module ? module->fow.get() : nullptr;
    };
    seams.worldMapIsCurrent = [] {
        auto module = WorldMapModule::Current();
        return module && app::MapManager::Instance().CurrMapModule() == module;
    };
    seams.environmentRoot = []() -> std::shared_ptr<engine::Transform> {
        auto module = WorldMapModule::Current();
        return module ? module->evnObjectRoot : nullptr;
    };
    seams.mainCamera = []() -> std::shared_ptr<engine::Transform> {
        auto camera = engine::Camera::main();
        return camera ? camera->transform() : nullptr;
    };

    // The worldMapRender here is stricter than the seam of the same name above: it also gives null
    // when the module exists but another map is the current one, so the camera rig gets no
    // renderer of a map that is not in use.
    CameraManager::InstallHooks(CameraManager::Hooks{
        .worldMapRender = []() -> MapRender* {
            auto module = WorldMapModule::Current();
            if (!module || app::MapManager::Instance().CurrMapModule() != module) return nullptr;
            return module->mapRender.get();
        },
        .hideOrShowAllBatch =
            [](bool show, std::int32_t layer) {
                if (auto module = WorldMapModule::Current()) module->HideOrShowAllBatch(show, layer);
            },
    });
    MapRender::InstallHooks(MapRenderHooks{
        .zoomValue = [] { return CameraManager::Instance().ZoomValue; },
        .owner = [] { return app::GameBoot::GameBootObject; },
        .gameSeconds = [] { return static_cast<double>(engine::Time::time()); },
    });
}

}  // namespace world
