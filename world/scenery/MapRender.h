#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/render/Texture2D.h"
#include "tables/data/client.pb.h"
#include "world/render/MeshBuilders.h"
#include "world/render/TheWorldBatchGroup.h"
#include "world/scenery/WorldCollider.h"

namespace world {

enum class SceneCameraLayer : std::int32_t { CloseTheGround = 0, IamFlying = 1, ShowHudmap = 2 };

// What the streamer needs from the map core, the camera and the boot layer; the world map module
// fills these when it lands. The defaults: zoom 1, no batch owner, the engine clock.
struct MapRenderHooks {
    std::function<float()> zoomValue;                             // CameraManager's ZoomValue
    std::function<std::shared_ptr<engine::GameObject>()> owner;   // the persistent boot object
    std::function<double()> gameSeconds;                          // the game clock since start
};

// The scenery streamer of a scene: scenery instances by 64-unit area into one batch group per
// asset, grass and trees by 8-unit cell from the density texture, and the colliders of the areas
// around the troop. Main thread only; it works when its callers say the troop moved.
class MapRender {
public:
    static constexpr int CacheLength = 256;
    static constexpr std::int32_t kGrassBatchId = 250;
    static constexpr std::int32_t kTreeBatchId = 251;
    static constexpr int kAssetsPerFrame = 5;

    static void InstallHooks(MapRenderHooks hooks);
    static MapRenderHooks& hooks();
    // The scenery record of the current scene; each streamer replaces it.
    static std::shared_ptr<msg::client::TheWorldObjects>& twos();

    MapRender(const std::string& path, std::shared_ptr<engine::Transform> envTran,
              std::shared_ptr<engine::Transform> roadRootTran);
    ~MapRender();
    MapRender(const MapRender&) = delete;
    MapRender& operator=(const MapRender&) = delete;

    void UpdateCurrentPositionBatchGroup(const engine::Vector3& position);
    void UpdateLoad(const engine::Vector3& position);
    void UpdateCurrentPositionGrassBatchGroup(const engine::Vector3& position);
    void UpdatePosition(const engine::Vector3& position);
    void ChangeCameraLayer(std::int32_t layer);
    // A road piece: the mesh asset named by the id in decimal with the material "M_W_Road_03", no
    // shadow casting, under the road root at `position`. Nothing calls it; `roads` stays empty.
    // The object is made even when an asset is missing (it then draws nothing; one log line).
    std::shared_ptr<engine::GameObject> CreateRoad(std::int32_t roadId, const engine::Vector3& position);
    void OnDestroy();

    static std::int32_t AreaId(const engine::Vector3& p);
    static std::int32_t PlantCellId(const engine::Vector3& p);

    std::int32_t LastAreaId = -1;
    std::int32_t LastGrassIndexId = -1;
    std::shared_ptr<engine::Transform> envTran;
    std::shared_ptr<engine::Transform> roadRootTran;
    std::shared_ptr<engine::Texture2D> CoverageDesityTex;
    std::shared_ptr<PlantGenerater> pg;
    std::map<std::int32_t, std::unique_ptr<TheWorldBatchGroup>> BatchRenderGroups;
    std::map<std::int32_t, std::shared_ptr<engine::GameObject>> roads;
    std::map<std::int32_t, std::unique_ptr<WorldCollider>> colliderDics;
    // The areas whose scenery the running pass writes (3 × 3 around the troop's area).
    std::vector<std::int32_t> sceneryAreaIds;

private:
    void HandleAsset(std::int32_t assetId);
    TheWorldBatchGroup* GroupFor(std::int32_t batchId, const std::string& templateName, bool castShadows,
                                 std::int32_t interval, std::int32_t limit, std::int32_t perArea, float diameter);
    bool PlantKind(const engine::Vector3& position, std::int32_t batchId, const char* templateName, bool trees,
                   std::uint32_t& rng);
    float Zoom() const;

    std::array<engine::Vector3, CacheLength> posTmp{};
    std::array<engine::Quaternion, CacheLength> quaternionsTmp{};
    std::array<engine::Vector3, CacheLength> scalesTmp{};
};

}  // namespace world
