/*
 * Chooses which terrain tiles exist around the looked-at point and records their draws.
 * UpdateCameraVisualField picks the level from the camera height, adds tiles and marks those out
 * of range; the next Update deletes the marked ones, steps the rest and records the command buffer
 * again. The two needUpdate flags carry the work from one to the other and from frame to frame.
 * The camera has to be set first, because Attach does nothing without a live one while
 * terrainShowing is set all the same.
 */
#include "world/render/RVTTerrainManager.h"

#include <algorithm>

#include "app/resources/ResourceManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Transform.h"
#include "platform/engine/math/Matrix4x4.h"
#include "platform/runtime/StateRegistry.h"

namespace world {

namespace {

std::unique_ptr<RVTTerrainManager>& Slot() {
    static std::unique_ptr<RVTTerrainManager> slot;
    return slot;
}

// Tile index of a map coordinate; off the map (negative, huge or not finite) gives 0.
std::int32_t TileIndex(float v) {
    // Written as negated comparisons so that NaN fails as well; the upper limit keeps the
    // conversion to int32 defined. 1300 gives tile 2.
    if (!(v >= 0.0f) || !(v < 1.0e9f)) return 0;
    return static_cast<std::int32_t>(v) / 512;
}

}  // namespace

RVTTerrainManager& RVTTerrainManager::Instance() {
    // Registered once per process; after a reset empties the slot, the next call makes a new
    // manager without registering again.
    static const bool registered = [] {
        platform::StateRegistry::Register("world.RVTTerrainManager", [] { Slot().reset(); });
        return true;
    }();
    (void)registered;
    if (!Slot()) Slot().reset(new RVTTerrainManager());
    return *Slot();
}

RVTTerrainManager::RVTTerrainManager() : drawTerrainCommandBuffer(std::make_shared<engine::CommandBuffer>("DrawTerrain")) {
    std::shared_ptr<engine::GameObject> tmpl;
    try {
        tmpl = app::ResourceManager::Instance().LoadAsset<engine::GameObject>("DrawTerrainDecal", true);
    } catch (const std::exception& e) {
        // A load that throws ends like one that returns null: drawDecalTool stays empty and the
        // tiles work without it.
        engine::Debug::LogWarning(std::string("RVTTerrainManager: DrawTerrainDecal: ") + e.what());
    }
    if (!tmpl) {
        engine::Debug::LogWarning("RVTTerrainManager: no built-in DrawTerrainDecal; no decal tool");
        return;
    }
    decalObject_ = engine::GameObject::Instantiate(tmpl);
    if (!decalObject_) return;
    decalObject_->transform()->SetPosition(engine::Vector3(0, 0, 0));
    decalObject_->transform()->SetRotation(engine::Quaternion::identity());
    drawDecalTool = decalObject_->GetComponentInChildren<DrawDecalInCamera>(true);
}

RVTTerrainManager::~RVTTerrainManager() {
    // The shared pointer can outlive the engine object, hence the IsAlive test besides the null
    // test.
    if (mainCamera && mainCamera->IsAlive()) mainCamera->RemoveCommandBuffer(engine::CameraEvent::AfterForwardOpaque, drawTerrainCommandBuffer);
    if (decalObject_ && decalObject_->IsAlive()) engine::GameObject::Destroy(decalObject_);
}

void RVTTerrainManager::Attach(bool on) {
    if (!mainCamera || !mainCamera->IsAlive()) return;
    // Removed first, so that attaching twice never draws the tiles twice.
    mainCamera->RemoveCommandBuffer(engine::CameraEvent::AfterForwardOpaque, drawTerrainCommandBuffer);
    if (on) mainCamera->AddCommandBuffer(engine::CameraEvent::AfterForwardOpaque, drawTerrainCommandBuffer);
}

void RVTTerrainManager::EnableDraw(bool _enable) { Attach(_enable); }

void RVTTerrainManager::UpdateCameraVisualField(const engine::Vector3& lookAt, float cameraHeight) {
    TerrainLOD level;
    if (cameraHeight < 30.0f) {
        level = TerrainLOD::LOW;
    } else if (cameraHeight < 70.0f) {
        level = TerrainLOD::HIGHT;
    } else {
        // Acts only on entering this level. The tiles stay in the map, and since terrainLOD now
        // differs from both mesh levels, coming back down recomputes the window even over the same
        // tile.
        if (terrainLOD != TerrainLOD::ReplaceMapTexture) {
            terrainLOD = TerrainLOD::ReplaceMapTexture;
            terrainShowing = false;
            Attach(false);
        }
        return;
    }
    if (!terrainShowing) {
        Attach(true);
        terrainShowing = true;
    }
    const std::int32_t col = TileIndex(lookAt.x), row = TileIndex(lookAt.z);
    // terrainLastIndex starts at -1, which TileIndex never returns, so the first call always gets
    // past this test.
    if (level == terrainLOD && terrainLastIndex.x == static_cast<float>(col) && terrainLastIndex.y == static_cast<float>(row)) {
        return;
    }
    terrainLastIndex = engine::Vector2(static_cast<float>(col), static_cast<float>(row));
    terrainLOD = level;
    needUpdateTerrains = true;

    // At level HIGHT v is 2: with col 5, columns 3 to 6 are made and an existing column 7 is kept.
    const std::int32_t v = visionField[static_cast<std::size_t>(level)];
    const std::int32_t c0 = std::max(col - v, 0), c1 = std::min(col + v, kTilesPerSide - 1);
    const std::int32_t r0 = std::max(row - v, 0), r1 = std::min(row + v, kTilesPerSide - 1);
    // The high bounds are kept below but not made.
    for (std::int32_t c = c0; c < c1; ++c) {
        for (std::int32_t r = r0; r < r1; ++r) {
            const std::int32_t key = Key(c, r);
            if (auto it = terrains.find(key); it != terrains.end()) {
                // List entry and mark go together; a key left in the list would have its tile
                // deleted by the next Update.
                std::erase(destroyList, key);
                it->second->Reuse();
            } else {
                terrains.emplace(key, std::make_unique<RVTTerrain>());
            }
        }
    }
    for (auto& [key, tile] : terrains) {
        // Undoes Key: 775 is column 3, row 7.
        const std::int32_t c = key / 256, r = key % 256;
        if (c < c0 || c > c1 || r < r0 || r > r1) {
            // Only marked here, as erasing would invalidate the iterator of this loop.
            tile->MarkDestroy();
            if (std::find(destroyList.begin(), destroyList.end(), key) == destroyList.end()) destroyList.push_back(key);
        }
    }
}

void RVTTerrainManager::Update() {
    if (needUpdateTerrains) {
        // Deleted before the loop below, so that no marked tile is stepped or drawn; each deletion
        // releases the tile's render target.
        for (const std::int32_t key : destroyList) terrains.erase(key);
        destroyList.clear();
        // Cleared before the loop, which sets it again while a tile has steps left. A new tile
        // takes three passes to reach All_Done.
        needUpdateTerrains = false;
        for (auto& [key, tile] : terrains) {
            if (!tile->NeedUpdate(terrainLOD)) continue;
            if (tile->Update(terrainLOD)) needUpdateTerrains = true;
        }
        needUpdateCommandBuffer = true;
    }
    if (needUpdateCommandBuffer) {
        drawTerrainCommandBuffer->Clear();
        const auto level = static_cast<std::size_t>(terrainLOD);
        for (auto& [key, tile] : terrains) {
            if (!tile->Visible()) {
                needUpdateTerrains = true;
                continue;
            }
            // At ReplaceMapTexture the level is 2, past the two mesh slots, so nothing is
            // recorded; a tile whose mesh could not be built is passed over too.
            if (level < tile->meshs.size() && tile->meshs[level]) {
                drawTerrainCommandBuffer->DrawMesh(tile->meshs[level], engine::Matrix4x4::identity(), tile->drawTerrainMat);
            }
        }
        needUpdateCommandBuffer = false;
    }
}

}  // namespace world
