// navmesh_gen <description.json> <scenery.bytes> [ground.bytes] <output.bytes>
//
// Bakes one navigation mesh file (engine::NavMeshData) from a scene's scenery file (the colliders
// of a msg.client.TheWorldObjects, as tools/scenery_gen writes it) and a readable description:
//
//   {"floor": {"min": [x, z], "max": [x, z], "height": y},
//    "ground": {"origin": [x, y, z]},
//    "agent": {"radius": r, "height": h, "climb": c, "slope": degrees},
//    "cellSize": s, "cellHeight": s,
//    "detailSampleDistance": cells, "detailSampleMaxError": cell heights}
//
// The walkable ground is the floor's rectangle: flat at its height, or, when a ground height map
// file (kind "heightmap") is given, the height map placed at the ground's origin, as the scene's
// terrain lies, cut to the rectangle. Every collider of the scenery stands on it as an obstacle
// (boxes by their turned outline, spheres and capsules as upright columns of their scaled
// radius). The ground is one layer, so a collider blocks it wherever it stands, whatever its
// height. Mesh colliders need their mesh asset and are refused; other types have no shape and
// are left out, as the client's collider builder leaves them. A description or scenery that
// leaves no walkable ground is refused.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/nav/NavMeshBuilder.h"
#include "platform/engine/nav/NavMeshData.h"
#include "platform/engine/terrain/TerrainData.h"
#include "tables/data/client.pb.h"

namespace {

using nlohmann::json;

[[noreturn]] void Refuse(const std::string& why) { throw std::runtime_error(why); }

std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Refuse(std::string("cannot read ") + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

float Finite(float v, const char* what) {
    if (!std::isfinite(v)) Refuse(std::string(what) + " is not finite");
    return v;
}

engine::Quaternion RotationOf(const msg::client::StaticSceneObjectTransform& t) {
    engine::Quaternion q(Finite(t.rotatex(), "a rotation"), Finite(t.rotatey(), "a rotation"),
                         Finite(t.rotatez(), "a rotation"), Finite(t.rotatew(), "a rotation"));
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (n < 1e-6f) return engine::Quaternion::identity();
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

// The height map's cells inside the rectangle, two triangles each, placed at `origin`.
void AddGround(const engine::TerrainData& ground, const engine::Vector3& origin, float minX, float minZ, float maxX,
               float maxZ, engine::NavMeshBuildInput& input) {
    const float dx = ground.spacingX(), dz = ground.spacingZ();
    auto at = [&](int x, int z) {
        return engine::Vector3(origin.x + dx * static_cast<float>(x), origin.y + ground.GetHeight(x, z),
                               origin.z + dz * static_cast<float>(z));
    };
    int cells = 0;
    for (int z = 0; z + 1 < ground.resolutionZ(); ++z) {
        for (int x = 0; x + 1 < ground.resolutionX(); ++x) {
            const engine::Vector3 a = at(x, z), d = at(x + 1, z + 1);
            if (a.x < minX || a.z < minZ || d.x > maxX || d.z > maxZ) continue;
            const engine::Vector3 b = at(x + 1, z), c = at(x, z + 1);
            input.AddTriangle(a, c, b);
            input.AddTriangle(b, c, d);
            ++cells;
        }
    }
    if (cells == 0) Refuse("the ground height map has no cell inside the floor");
}

void AddColliders(const msg::client::TheWorldObjects& scenery, float groundLow, float groundHigh, float agentHeight,
                  engine::NavMeshBuildInput& input) {
    // Columns through the whole walkable layer, from below the ground to above an agent's head.
    const float low = groundLow - 1.0f;
    const float high = groundHigh + agentHeight + 1.0f;
    for (int i = 0; i < scenery.colliders_size(); ++i) {
        const auto& c = scenery.colliders(i);
        const auto& t = c.tran();
        const engine::Vector3 pos(Finite(t.x(), "a position"), Finite(t.y(), "a position"), Finite(t.z(), "a position"));
        const engine::Vector3 scale(Finite(t.scalex(), "a scale"), Finite(t.scaley(), "a scale"), Finite(t.scalez(), "a scale"));
        const engine::Quaternion rot = RotationOf(t);
        const engine::Vector3 localCenter(Finite(c.centerx(), "a centre") * scale.x, Finite(c.centery(), "a centre") * scale.y,
                                          Finite(c.centerz(), "a centre") * scale.z);
        const engine::Vector3 r = rot * localCenter;
        const engine::Vector3 center(pos.x + r.x, pos.y + r.y, pos.z + r.z);
        switch (c.type()) {
            case 1: {
                const engine::Vector3 size(std::fabs(Finite(c.sizex(), "a size") * scale.x),
                                           std::fabs(Finite(c.sizey(), "a size") * scale.y),
                                           std::fabs(Finite(c.sizez(), "a size") * scale.z));
                auto& o = input.AddBoxObstacle(center, size, rot);
                o.minY = low;
                o.maxY = high;
                for (std::size_t k = 1; k < o.footprint.size(); k += 3) o.footprint[k] = low;
                break;
            }
            case 2:
            case 8: {
                const float radius = std::fabs(Finite(c.radius(), "a radius")) * std::max(std::fabs(scale.x), std::fabs(scale.z));
                input.AddCylinderObstacle({center.x, low, center.z}, radius, high - low);
                break;
            }
            case 4:
                Refuse("collider " + std::to_string(i) + " is a mesh collider, which the generator cannot read");
            default:
                break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::cerr << "usage: navmesh_gen <description.json> <scenery.bytes> [ground.bytes] <output.bytes>\n";
        return 2;
    }
    try {
        const json d = json::parse(ReadFile(argv[1]), nullptr, true, true);
        msg::client::TheWorldObjects scenery;
        if (!scenery.ParseFromString(ReadFile(argv[2]))) Refuse(std::string(argv[2]) + " is not a scenery file");

        const json& floor = d.at("floor");
        const float minX = floor.at("min").at(0), minZ = floor.at("min").at(1);
        const float maxX = floor.at("max").at(0), maxZ = floor.at("max").at(1);
        const float y = floor.at("height");
        if (!(minX < maxX && minZ < maxZ)) Refuse("the floor's min is not below its max");

        engine::NavMeshBuildSettings settings;
        const json agent = d.value("agent", json::object());
        settings.agentRadius = agent.value("radius", settings.agentRadius);
        settings.agentHeight = agent.value("height", settings.agentHeight);
        settings.agentClimb = agent.value("climb", settings.agentClimb);
        settings.agentSlope = agent.value("slope", settings.agentSlope);
        settings.cellSize = d.value("cellSize", settings.cellSize);
        settings.cellHeight = d.value("cellHeight", settings.cellHeight);
        settings.detailSampleDistance = d.value("detailSampleDistance", settings.detailSampleDistance);
        settings.detailSampleMaxError = d.value("detailSampleMaxError", settings.detailSampleMaxError);

        engine::NavMeshBuildInput input;
        float low = y, high = y;
        if (argc == 5) {
            std::string why;
            auto ground = engine::TerrainData::Read("ground", ReadFile(argv[3]), &why);
            if (!ground) Refuse(std::string(argv[3]) + " is not a height map: " + why);
            engine::Vector3 origin;
            if (auto g = d.find("ground"); g != d.end() && g->contains("origin")) {
                const json& o = g->at("origin");
                origin = engine::Vector3(Finite(o.at(0), "the ground's origin"), Finite(o.at(1), "the ground's origin"),
                                         Finite(o.at(2), "the ground's origin"));
            }
            AddGround(*ground, origin, minX, minZ, maxX, maxZ, input);
            low = origin.y + ground->minHeight();
            high = origin.y + ground->maxHeight();
        } else {
            input.AddFloor(minX, minZ, maxX, maxZ, y);
        }
        AddColliders(scenery, low, high, settings.agentHeight, input);

        std::string fault;
        auto mesh = engine::NavMeshBuilder::Build(input, settings, &fault);
        if (!mesh) Refuse(fault);
        const std::string bytes = engine::NavMeshData::Serialize(*mesh);
        const char* output = argv[argc - 1];
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) Refuse(std::string("cannot write ") + output);
    } catch (const std::exception& e) {
        std::cerr << "navmesh_gen " << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
