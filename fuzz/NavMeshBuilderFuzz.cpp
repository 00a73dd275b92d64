// The navigation mesh builder on any settings and input: it either refuses them with a reason or
// gives a mesh that passes the file's own validation and that the path finding takes.
//  Layout: 12 floats of settings (as they come: the ranges are what is tested), then records of
//  one kind byte and floats: 0 a triangle (9), 1 a floor (5), 2 a box (10: centre, size, Euler
//  angles, unused), 3 a cylinder (5).
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "platform/engine/Debug.h"
#include "platform/engine/nav/NavMesh.h"
#include "platform/engine/nav/NavMeshBuilder.h"
#include "platform/engine/nav/NavMeshData.h"

using namespace engine;

namespace {

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool Float(float& out) {
        if (size - at < sizeof(float)) return false;
        std::memcpy(&out, data + at, sizeof(float));
        at += sizeof(float);
        return true;
    }
    bool Byte(std::uint8_t& out) {
        if (at >= size) return false;
        out = data[at++];
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LogCapture quiet;
    Reader r{data, size};
    NavMeshBuildSettings s;
    float* fields[] = {&s.cellSize, &s.cellHeight, &s.agentHeight, &s.agentRadius, &s.agentClimb, &s.agentSlope,
                       &s.maxEdgeLength, &s.maxSimplificationError, &s.minRegionSize, &s.mergeRegionSize,
                       &s.detailSampleDistance, &s.detailSampleMaxError};
    for (float* f : fields) {
        if (!r.Float(*f)) return 0;
    }
    NavMeshBuildInput input;
    std::uint8_t kind;
    while (r.Byte(kind)) {
        float v[10];
        const int need = kind % 4 == 0 ? 9 : kind % 4 == 2 ? 10 : 5;
        for (int i = 0; i < need; ++i) {
            if (!r.Float(v[i])) return 0;
        }
        switch (kind % 4) {
            case 0: input.AddTriangle({v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}); break;
            case 1: input.AddFloor(v[0], v[1], v[2], v[3], v[4]); break;
            case 2: input.AddBoxObstacle({v[0], v[1], v[2]}, {v[3], v[4], v[5]}, Quaternion::Euler(v[6], v[7], v[8])); break;
            default: input.AddCylinderObstacle({v[0], v[1], v[2]}, v[3], v[4]); break;
        }
    }
    std::string fault;
    auto mesh = NavMeshBuilder::Build(input, s, &fault);
    if (!mesh) {
        FUZZ_CHECK(!fault.empty());
        return 0;
    }
    FUZZ_CHECK(!NavMeshData::Validate(*mesh));
    auto baked = std::make_shared<NavMeshData>("Fuzzed", *mesh);
    auto instance = NavMesh::AddNavMeshData(baked);
    if (instance.valid()) {
        const Vector3 low(mesh->bmin[0], mesh->bmin[1], mesh->bmin[2]);
        const Vector3 high(mesh->bmax[0], mesh->bmax[1], mesh->bmax[2]);
        NavMeshPath path;
        NavMesh::CalculatePath(low, high, path);
        for (const auto& c : path.corners) FUZZ_CHECK(c.x == c.x && c.y == c.y && c.z == c.z);
        instance.Remove();
    }
    return 0;
}
