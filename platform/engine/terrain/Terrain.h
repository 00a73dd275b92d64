#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

namespace engine {

class GameObject;
class TerrainData;

// A height-map terrain on a scene object: its height map (none draws and collides with nothing).
// The ground starts at the object's position and spans the height map's size along +x and +z.
class Terrain : public Component {
public:
    Terrain();

    const std::shared_ptr<const TerrainData>& terrainData() const { return data_; }
    void SetTerrainData(std::shared_ptr<const TerrainData> data);

    // A new active object "Terrain" in the active scene with a Terrain and a TerrainCollider of the
    // height map (which may be none).
    static std::shared_ptr<GameObject> CreateTerrainGameObject(std::shared_ptr<const TerrainData> data);

private:
    std::shared_ptr<const TerrainData> data_;
};

}  // namespace engine
