// The navigation mesh reader on any bytes: it either refuses them or gives a mesh that the path
// finding takes and answers queries on, across its bounds, without leaving its arrays.
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "platform/engine/Debug.h"
#include "platform/engine/nav/NavMesh.h"
#include "platform/engine/nav/NavMeshData.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LogCapture quiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    auto mesh = NavMeshData::FromBytes("Fuzzed", bytes);
    if (!mesh) return 0;
    FUZZ_CHECK(!NavMeshData::Validate(mesh->mesh()));
    FUZZ_CHECK(mesh->ToBytes() == bytes);
    auto instance = NavMesh::AddNavMeshData(mesh);
    if (instance.valid()) {
        const auto& m = mesh->mesh();
        const Vector3 low(m.bmin[0], m.bmin[1], m.bmin[2]);
        const Vector3 high(m.bmax[0], m.bmax[1], m.bmax[2]);
        const Vector3 mid((low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f);
        NavMeshPath path;
        NavMesh::CalculatePath(low, high, path);
        NavMesh::CalculatePath(mid, low, path);
        for (const auto& c : path.corners) FUZZ_CHECK(c.x == c.x && c.y == c.y && c.z == c.z);
        NavMeshHit hit;
        NavMesh::SamplePosition(mid, hit, 1000.0f);
        instance.Remove();
    }
    FUZZ_CHECK(NavMesh::meshCount() == 0);
    return 0;
}
