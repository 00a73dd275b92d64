#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Mesh;
class Texture;
}  // namespace engine

namespace world {

// The link of a troop's scene object to its soldier crowd in the crowd manager. A troopIndex of
// -1 means the manager had no free slot: there is no crowd, and the crowd calls are skipped.
class CTroop {
public:
    std::int32_t troopIndex = -1;
    std::int32_t status = 0;       // 2 idle, 4 run, 8 attack; the arena adds and clears 0x80
    float animStartTime = 0.0f;    // time of the last attack, 0 after any other animation
    std::int32_t tmp = 0;
    std::array<std::string, 5> assetNames;
    std::array<std::uint8_t, 5> subMeshCounts{};
    std::array<std::shared_ptr<engine::Mesh>, 40> subMeshes;
    std::array<std::shared_ptr<engine::Texture>, 40> animTexes;

    bool Linked() const { return troopIndex >= 0; }
};

}  // namespace world
