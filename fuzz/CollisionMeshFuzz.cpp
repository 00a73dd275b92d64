// Collision meshes made from mesh files: any file the mesh reader takes becomes a collider that
// rays, overlaps and a character controller meet without a crash and without a non-finite answer.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/CollisionMesh.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Mesh.h"
#include "platform/runtime/StateRegistry.h"

using namespace engine;

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LogCapture quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto mesh = Mesh::Read("fuzz", bytes, &why);
    // A refused file ends the run here, before any game object exists, so skipping the reset at
    // the end leaves nothing behind.
    if (!mesh) return 0;
    auto shape = CollisionMesh::FromMesh(*mesh);
    if (shape) {
        // Signed, so that the range check below compares signed with signed; with 4 vertices the
        // indices 0 to 3 pass.
        const auto n = static_cast<std::int64_t>(shape->vertices().size());
        FUZZ_CHECK(shape->indices().size() % 3 == 0);
        for (const std::int32_t i : shape->indices()) FUZZ_CHECK(i >= 0 && i < n);
        auto go = GameObject::Create("mesh");
        go->AddComponent<MeshCollider>()->SetSharedMesh(shape);
        // Rays from around the mesh's vertices towards its middle and straight down.
        Vector3 lo = n ? shape->vertices()[0] : Vector3(), hi = lo;
        for (const auto& v : shape->vertices()) {
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
        // Halving before adding keeps the sum in float range: corners both at 3e38 give 3e38,
        // where lo + hi would be infinite.
        const Vector3 mid = (lo * 0.5f) + (hi * 0.5f);
        // The cap bounds the work on a large mesh to 64 rays, two for each of 32 vertices.
        for (std::size_t i = 0; i < shape->vertices().size() && i < 32; ++i) {
            const Vector3 from = shape->vertices()[i] + Vector3(0.25f, 10.0f, 0.5f);
            for (const Vector3& dir : {mid - from, Vector3(0, -1, 0)}) {
                RaycastHit hit;
                // A miss is a valid answer; the hit's fields are checked only when the ray reports
                // one.
                if (Physics::Raycast(Ray(from, dir), hit, 1e6f)) {
                    FUZZ_CHECK(Finite(hit.point) && Finite(hit.normal) && std::isfinite(hit.distance));
                }
            }
        }
        // The walker starts from this point, so a non-finite middle would fail the last check
        // whatever the controller did.
        if (Finite(mid)) {
            Physics::OverlapSphere(mid, 1.0f);
            Physics::OverlapBox(mid, Vector3(1, 2, 3), Quaternion::Euler(10, 20, 30));
            auto walker = GameObject::Create("walker");
            walker->transform()->SetPosition(mid + Vector3(0, 1, 0));
            auto cc = walker->AddComponent<CharacterController>();
            // The eight steps ask for (2.4, -1.6, 2.8) in all, from one unit above the middle,
            // with the sideways part growing from 0 to 0.7.
            for (int i = 0; i < 8; ++i) cc->Move(Vector3(0.3f, -0.2f, 0.1f * float(i)));
            FUZZ_CHECK(Finite(walker->transform()->position()));
        }
    }
    // The fuzzer runs many inputs in one process, so this one's state must not reach the next.
    platform::StateRegistry::ResetAll();
    return 0;
}
