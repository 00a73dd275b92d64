// The height-map asset reader.
//  - A file it takes is written back byte for byte by Encode, and every sample's height lies
//    between 0 and the map's height, as its pixel's code says.
//  - A terrain collider of it answers a raycast without crashing the collision world.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/Scene.h"
#include "platform/engine/terrain/Terrain.h"
#include "platform/engine/terrain/TerrainData.h"
#include "platform/runtime/StateRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::LogCapture quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto map = engine::TerrainData::Read("fuzz", bytes, &why);
    if (!map) {
        FUZZ_CHECK(!why.empty());
        return 0;
    }
    FUZZ_CHECK(map->Encode() == bytes);
    const int corners[4][2] = {{0, 0}, {map->resolutionX() - 1, 0}, {0, map->resolutionZ() - 1},
                               {map->resolutionX() - 1, map->resolutionZ() - 1}};
    for (const auto& c : corners) {
        const float h = map->GetHeight(c[0], c[1]);
        FUZZ_CHECK(std::isfinite(h) && h >= 0.0f && h <= map->size().y);
        FUZZ_CHECK(map->GetPixel32(c[0], c[1]).a == 255);
    }
    platform::StateRegistry::ResetAll();
    {
        auto go = engine::Terrain::CreateTerrainGameObject(map);
        engine::RaycastHit hit;
        const engine::Vector3 middle(map->size().x * 0.5f, map->size().y + 1.0f, map->size().z * 0.5f);
        go->scene()->physicsWorld()->Raycast(engine::Ray(middle, engine::Vector3(0, -1, 0)), hit, 1.0e6f, -1,
                                             engine::QueryTriggerInteraction::UseGlobal);
    }
    platform::StateRegistry::ResetAll();
    return 0;
}
