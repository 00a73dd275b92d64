#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Bounds.h"
#include "platform/engine/EngineObject.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/Vector4.h"

namespace engine {

// Geometry: vertices with uvs, normals and tangents, and triangle lists by sub-mesh (32-bit
// indices). Main thread only. Setting vertices keeps the triangles only while every index
// still names a vertex; a triangle list whose length is not a multiple of 3 or that names a
// vertex beyond the vertex count is refused with one log line and changes nothing, so every
// stored index is valid.
class Mesh : public EngineObject {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : EngineObject(std::move(name)) {}
    Mesh(const Mesh& other) = default;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    // Non-finite coordinates are refused with one log line (nothing changes).
    void SetVertices(std::span<const Vector3> v);
    const std::vector<Vector2>& uv() const { return uv_; }
    void SetUVs(std::span<const Vector2> uv) { uv_.assign(uv.begin(), uv.end()); }
    const std::vector<Vector3>& normals() const { return normals_; }
    void SetNormals(std::span<const Vector3> n) { normals_.assign(n.begin(), n.end()); }
    const std::vector<Vector4>& tangents() const { return tangents_; }

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // 1 to 256 sub-meshes; new ones start empty, dropped ones take their triangles along.
    void SetSubMeshCount(int count);
    // The triangles of sub-mesh 0.
    const std::vector<std::int32_t>& triangles() const { return GetTriangles(0); }
    void SetTriangles(std::span<const std::int32_t> indices) { SetTriangles(indices, 0); }
    // A sub-mesh outside 0..subMeshCount-1 reads empty and is refused on write (one log line).
    const std::vector<std::int32_t>& GetTriangles(int subMesh) const;
    void SetTriangles(std::span<const std::int32_t> indices, int subMesh);

    // Area-weighted vertex normals of all sub-meshes' triangles.
    void RecalculateNormals();
    // Tangents along the uv's u direction (needs uvs and normals; unit x otherwise), w = ±1.
    void RecalculateTangents();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }

    // Drops vertices, uvs, normals, tangents and triangles (one empty sub-mesh).
    void Clear();

    // The mesh asset file ("MESH", version 1, little-endian): flags (1 uvs, 2 normals), vertex
    // count, sub-mesh count, the vertices, the uvs and normals the flags name, then per sub-mesh
    // its index count and indices. Read gives none (the reason in `error`) for anything else: no
    // vertices or more than kMaxAssetVertices, 1..256 sub-meshes, finite numbers only, whole
    // triangles naming existing vertices, bytes filled exactly. Bounds are computed.
    static constexpr std::uint32_t kMaxAssetVertices = 1u << 20;
    static std::shared_ptr<Mesh> Read(std::string name, std::string_view bytes, std::string* error = nullptr);
    // The asset file of this mesh (its tangents are not kept); Read gives it back unchanged.
    std::string Encode() const;

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector2> uv_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<std::vector<std::int32_t>> subMeshes_ = std::vector<std::vector<std::int32_t>>(1);
    Bounds bounds_;
};

}  // namespace engine
