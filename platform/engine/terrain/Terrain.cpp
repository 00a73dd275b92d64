/*
 * Ties a shared, read-only height map to a scene object.
 */
#include "platform/engine/terrain/Terrain.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/terrain/TerrainCollider.h"
#include "platform/engine/terrain/TerrainData.h"

namespace engine {

Terrain::Terrain() { ExcludeFromFramePasses(); }

// Changes this component alone; a TerrainCollider on the same object keeps its own pointer and
// must be set separately.
void Terrain::SetTerrainData(std::shared_ptr<const TerrainData> data) { data_ = std::move(data); }

std::shared_ptr<GameObject> Terrain::CreateTerrainGameObject(std::shared_ptr<const TerrainData> data) {
    auto go = GameObject::Create("Terrain");
    // Passes a copy, since the collider line below still needs the pointer and moves it.
    go->AddComponent<Terrain>()->SetTerrainData(data);
    go->AddComponent<TerrainCollider>()->SetTerrainData(std::move(data));
    return go;
}

}  // namespace engine
