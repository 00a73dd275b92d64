/*
 * Presents a shared height map as a heightfield shape. ShapeChanged must follow the assignment, so
 * that a Describe made from then on returns the new map.
 */
#include "platform/engine/terrain/TerrainCollider.h"

#include "platform/engine/terrain/TerrainData.h"

namespace engine {

void TerrainCollider::SetTerrainData(std::shared_ptr<const TerrainData> data) {
    data_ = std::move(data);
    ShapeChanged();
}

ColliderShape TerrainCollider::Describe() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Heightfield;
    s.terrain = data_;
    return s;
}

}  // namespace engine
