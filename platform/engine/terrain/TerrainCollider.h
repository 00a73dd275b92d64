#pragma once

#include <memory>

#include "platform/engine/physics/Collider.h"

namespace engine {

class TerrainData;

// The heightfield of a height map as a collider. The field starts at the object's position (its
// sample (0, 0) there, heights upward from it) and spans size.x along +x and size.z along +z;
// the object's rotation and scale do not apply. Without a height map it collides with nothing.
class TerrainCollider : public Collider {
public:
    const std::shared_ptr<const TerrainData>& terrainData() const { return data_; }
    void SetTerrainData(std::shared_ptr<const TerrainData> data);

    ColliderShape Describe() const override;

private:
    std::shared_ptr<const TerrainData> data_;
};

}  // namespace engine
