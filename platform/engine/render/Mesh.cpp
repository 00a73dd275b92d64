/*
 * Stores and checks mesh geometry, derives normals, tangents and bounds from it, and converts it
 * to and from the binary asset format. Set vertices first, since triangle indices are checked
 * against the current vertex count; the derived data is then computed only when asked for.
 * Tangents build on uvs and normals, so those must be in place before RecalculateTangents. Read
 * and Encode must agree on field order and widths, and Read checks each size before it allocates.
 */
#include "platform/engine/render/Mesh.h"

#include <cmath>

#include "platform/engine/render/ByteCursor.h"

#include "platform/engine/Debug.h"

namespace engine {
namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

constexpr char kMeshMagic[5] = "MESH";
constexpr std::uint16_t kMeshVersion = 1;
constexpr std::uint16_t kHasUVs = 1, kHasNormals = 2;

}  // namespace

// Uvs, normals, tangents and bounds stay as they were, so a caller that changes the shape
// recalculates what it needs.
void Mesh::SetVertices(std::span<const Vector3> v) {
    for (const auto& p : v) {
        if (!Finite(p)) {
            Debug::LogError("Mesh " + GetName() + ": a vertex is not finite; vertices refused");
            return;
        }
    }
    vertices_.assign(v.begin(), v.end());
    // Triangles naming vertices that no longer exist go, so that every stored index stays valid.
    const auto count = static_cast<std::int64_t>(vertices_.size());
    // One stale index empties its whole sub-mesh, not just one triangle: cut from 4 vertices to 3,
    // the list 0,1,2,0,2,3 is cleared because 3 >= 3. Negative indices need no test here, as
    // SetTriangles and Read never store them.
    for (auto& tris : subMeshes_) {
        for (std::int32_t i : tris) {
            if (i >= count) {
                tris.clear();
                break;
            }
        }
    }
}

// Read accepts the same 1 to 256 range, so a count set here can be encoded and read again.
void Mesh::SetSubMeshCount(int count) {
    if (count < 1 || count > 256) {
        Debug::LogError("Mesh " + GetName() + ": sub-mesh count " + std::to_string(count) + " refused");
        return;
    }
    subMeshes_.resize(static_cast<std::size_t>(count));
}

const std::vector<std::int32_t>& Mesh::GetTriangles(int subMesh) const {
    // The function returns a reference, so the empty result must outlive the call.
    static const std::vector<std::int32_t> empty;
    if (subMesh < 0 || subMesh >= subMeshCount()) return empty;
    return subMeshes_[static_cast<std::size_t>(subMesh)];
}

// An empty list passes the checks and clears the sub-mesh. While the mesh has no vertices, a list
// with any index in it is refused.
void Mesh::SetTriangles(std::span<const std::int32_t> indices, int subMesh) {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        Debug::LogError("Mesh " + GetName() + ": no sub-mesh " + std::to_string(subMesh));
        return;
    }
    if (indices.size() % 3 != 0) {
        Debug::LogError("Mesh " + GetName() + ": triangle list of " + std::to_string(indices.size()) + " indices refused");
        return;
    }
    const auto count = static_cast<std::int64_t>(vertices_.size());
    for (std::int32_t i : indices) {
        if (i < 0 || i >= count) {
            Debug::LogError("Mesh " + GetName() + ": index " + std::to_string(i) + " beyond " +
                            std::to_string(count) + " vertices; triangles refused");
            return;
        }
    }
    subMeshes_[static_cast<std::size_t>(subMesh)].assign(indices.begin(), indices.end());
}

void Mesh::RecalculateNormals() {
    // Sums start at zero and run over all sub-meshes, so a vertex shared across a sub-mesh border
    // is smoothed over both sides.
    std::vector<Vector3> n(vertices_.size());
    for (const auto& tris : subMeshes_) {
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            const auto a = static_cast<std::size_t>(tris[t]), b = static_cast<std::size_t>(tris[t + 1]),
                       c = static_cast<std::size_t>(tris[t + 2]);
            // The cross product's length is twice the area: larger faces weigh more.
            const Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            n[a] += face;
            n[b] += face;
            n[c] += face;
        }
    }
    for (auto& v : n) v = v.normalized();
    normals_ = std::move(n);
}

// Solves each triangle for the directions in which u and v grow, sums them per vertex, then makes
// the u direction perpendicular to the normal. Without one uv per vertex the sums stay zero and
// each tangent keeps its default.
void Mesh::RecalculateTangents() {
    const std::size_t count = vertices_.size();
    std::vector<Vector3> tan(count), bit(count);
    if (uv_.size() == count) {
        for (const auto& tris : subMeshes_) {
            for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
                const auto a = static_cast<std::size_t>(tris[t]), b = static_cast<std::size_t>(tris[t + 1]),
                           c = static_cast<std::size_t>(tris[t + 2]);
                const Vector3 e1 = vertices_[b] - vertices_[a], e2 = vertices_[c] - vertices_[a];
                const float du1 = uv_[b].x - uv_[a].x, dv1 = uv_[b].y - uv_[a].y;
                const float du2 = uv_[c].x - uv_[a].x, dv2 = uv_[c].y - uv_[a].y;
                // This is twice the signed area of the triangle in uv space. Uvs (0,0), (1,0),
                // (0,1) give det 1, so sdir is e1 and tdir is e2. Uvs on one line give 0, which
                // cannot be divided by, and such a triangle adds nothing.
                const float det = du1 * dv2 - du2 * dv1;
                if (det == 0.0f || !std::isfinite(det)) continue;
                const float r = 1.0f / det;
                const Vector3 sdir = (e1 * dv2 - e2 * dv1) * r;
                const Vector3 tdir = (e2 * du1 - e1 * du2) * r;
                for (std::size_t i : {a, b, c}) {
                    tan[i] += sdir;
                    bit[i] += tdir;
                }
            }
        }
    }
    tangents_.assign(count, Vector4(1, 0, 0, 1));
    for (std::size_t i = 0; i < count; ++i) {
        // A missing normal counts as zero, so the projection below subtracts nothing.
        const Vector3 n = i < normals_.size() ? normals_[i] : Vector3::zero();
        // Gram-Schmidt against the normal.
        Vector3 t = (tan[i] - n * Vector3::Dot(n, tan[i])).normalized();
        if (t.sqrMagnitude() == 0.0f) continue;
        // The sign tells whether the uvs are mirrored. With n = (0,0,1) and t = (1,0,0) the cross
        // product is (0,1,0); a summed v direction of (0,-1,0) gives a dot of -1, hence w = -1.
        const float w = Vector3::Dot(Vector3::Cross(n, t), bit[i]) < 0.0f ? -1.0f : 1.0f;
        tangents_[i] = Vector4(t.x, t.y, t.z, w);
    }
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: x values 2 and 3 give 2..3, not
    // 0..3.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const auto& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::Clear() {
    vertices_.clear();
    uv_.clear();
    normals_.clear();
    tangents_.clear();
    // One sub-mesh must remain, or SetTriangles without a sub-mesh number would be refused.
    subMeshes_.assign(1, {});
    bounds_ = Bounds();
}

std::shared_ptr<Mesh> Mesh::Read(std::string name, std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<Mesh> {
        if (error) *error = why;
        return nullptr;
    };
    ByteCursor in(bytes);
    if (!in.Magic(kMeshMagic)) return fail("not a mesh");
    if (in.U16() != kMeshVersion) return fail("an unknown version");
    const std::uint16_t flags = in.U16();
    const std::uint32_t vertexCount = in.U32();
    const std::uint32_t subMeshCount = in.U32();
    // Tested before either count is used to size anything.
    if (!in.ok()) return fail("shorter than its header");
    if ((flags & ~(kHasUVs | kHasNormals)) != 0) return fail("unknown flags");
    if (vertexCount == 0 || vertexCount > kMaxAssetVertices) return fail("a vertex count outside 1.." + std::to_string(kMaxAssetVertices));
    if (subMeshCount < 1 || subMeshCount > 256) return fail("a sub-mesh count outside 1..256");
    // With both flags set a vertex takes 3 + 2 + 3 = 8 floats, or 32 bytes. Checking that total
    // first means a false count fails before the resizes below.
    const std::size_t floatsPerVertex = 3 + ((flags & kHasUVs) ? 2 : 0) + ((flags & kHasNormals) ? 3 : 0);
    if (!in.Holds(vertexCount, 4 * floatsPerVertex)) return fail("its vertices run past its end");

    auto mesh = std::make_shared<Mesh>(std::move(name));
    mesh->vertices_.resize(vertexCount);
    // One read per statement: the order of a call's arguments is unspecified.
    auto read3 = [&in](Vector3& v) {
        v.x = in.F32();
        v.y = in.F32();
        v.z = in.F32();
    };
    for (auto& v : mesh->vertices_) read3(v);
    if (flags & kHasUVs) {
        mesh->uv_.resize(vertexCount);
        for (auto& v : mesh->uv_) {
            v.x = in.F32();
            v.y = in.F32();
        }
    }
    if (flags & kHasNormals) {
        mesh->normals_.resize(vertexCount);
        for (auto& v : mesh->normals_) read3(v);
    }
    for (const auto& v : mesh->vertices_) if (!Finite(v)) return fail("a vertex is not finite");
    for (const auto& v : mesh->normals_) if (!Finite(v)) return fail("a normal is not finite");
    for (const auto& v : mesh->uv_) if (!std::isfinite(v.x) || !std::isfinite(v.y)) return fail("a uv is not finite");

    mesh->subMeshes_.assign(subMeshCount, {});
    for (auto& tris : mesh->subMeshes_) {
        const std::uint32_t count = in.U32();
        // The check covers the whole index list, so the loop below reads without testing the
        // cursor again.
        if (!in.ok() || !in.Holds(count, 4)) return fail("its triangles run past its end");
        if (count % 3 != 0) return fail("a triangle list of " + std::to_string(count) + " indices");
        tris.resize(count);
        for (auto& i : tris) {
            const std::uint32_t index = in.U32();
            // vertexCount is at most 2^20, so an index that passes fits a signed 32-bit integer.
            if (index >= vertexCount) return fail("a triangle names vertex " + std::to_string(index));
            i = static_cast<std::int32_t>(index);
        }
    }
    if (in.remaining() != 0) return fail("bytes after its last sub-mesh");
    // The file holds no bounds, so they come from the vertices just read.
    mesh->RecalculateBounds();
    return mesh;
}

std::string Mesh::Encode() const {
    // The length of 4 leaves out the array's terminating zero.
    std::string out(kMeshMagic, 4);
    // Uvs and normals are kept when there is one per vertex.
    const bool uvs = !uv_.empty() && uv_.size() == vertices_.size();
    const bool normals = !normals_.empty() && normals_.size() == vertices_.size();
    const auto flags = static_cast<std::uint16_t>((uvs ? kHasUVs : 0) | (normals ? kHasNormals : 0));
    ByteCursor::PutU16(out, kMeshVersion);
    ByteCursor::PutU16(out, flags);
    ByteCursor::PutU32(out, static_cast<std::uint32_t>(vertices_.size()));
    ByteCursor::PutU32(out, static_cast<std::uint32_t>(subMeshes_.size()));
    for (const auto& v : vertices_) {
        ByteCursor::PutF32(out, v.x);
        ByteCursor::PutF32(out, v.y);
        ByteCursor::PutF32(out, v.z);
    }
    // The conditional makes a temporary, a copy of the uvs when they are written, and the
    // range-for keeps it alive for the loop. Uvs must precede normals, as Read expects them in
    // that order.
    for (const auto& v : uvs ? uv_ : std::vector<Vector2>{}) {
        ByteCursor::PutF32(out, v.x);
        ByteCursor::PutF32(out, v.y);
    }
    for (const auto& v : normals ? normals_ : std::vector<Vector3>{}) {
        ByteCursor::PutF32(out, v.x);
        ByteCursor::PutF32(out, v.y);
        ByteCursor::PutF32(out, v.z);
    }
    for (const auto& tris : subMeshes_) {
        ByteCursor::PutU32(out, static_cast<std::uint32_t>(tris.size()));
        for (const std::int32_t i : tris) ByteCursor::PutU32(out, static_cast<std::uint32_t>(i));
    }
    return out;
}

}  // namespace engine
