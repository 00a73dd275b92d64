#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Texture2D.h"

namespace world {

// Plant settings on the environment root; the scenery streamer reads them. A scene template names
// the density texture asset; the streamer loads it by that name.
class PlantGenerater : public engine::Component {
public:
    // "coverageDensityTex" (a texture asset's name), "MaxCountInArea_Grass", "MaxCountInArea_Tree",
    // "treeScale" (low, high).
    void LoadFields(const nlohmann::json& fields) override;

    std::string coverageDensityTexName;
    std::shared_ptr<engine::Texture2D> coverageDensityTex;
    std::int32_t MaxCountInArea_Grass = 8;
    std::int32_t MaxCountInArea_Tree = 5;
    engine::Vector2 treeScale{1.0f, 1.0f};
};

enum class TerrainBlockLOD : std::int32_t { HighPolygon = 0, LowPolygon = 1 };

// One square block of a height field, from a 65 × 65 byte grid.
class TerrainBlock {
public:
    static constexpr int kGridSide = 65;

    TerrainBlock(const engine::Vector3& tbPos, TerrainBlockLOD lod);
    // `terrainData` holds 65 × 65 bytes; a shorter grid builds nothing (log). `normals` is unused.
    void CalcMesh(std::span<const std::uint8_t> terrainData, bool normals = false);

    std::int32_t key = 0;
    engine::Vector3 pos;
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uvs;
    std::vector<std::int32_t> triangles;
    std::shared_ptr<engine::Mesh> mesh;
    TerrainBlockLOD tbLOD;
};

// A stepCount × stepCount window of a height field that follows a moving point, kept in a ring
// buffer so a move rebuilds only the strips that entered. Heights come from WorldTerrain.
class TerrainFactory {
public:
    TerrainFactory(std::int32_t stepCount, const engine::Vector2& pos, std::int32_t scale, std::int32_t sceneMaxStep);

    void MoveToNewPos(const engine::Vector2& newPos);
    void MoveStep(const engine::Vector2& step) { MoveToNewPos(engine::Vector2(pos.x + step.x, pos.y + step.y)); }
    void InitBuffer(const engine::Vector2& p, std::int32_t maxWidth, std::int32_t maxHeight, bool setZero = false);
    std::int32_t GetIndexInBuffer(const engine::Vector2& p) const;
    std::shared_ptr<engine::Mesh> MakeMesh();

    // False when stepCount is below 4 (the index buffer could not hold every cell): nothing is built.
    bool valid() const { return valid_; }

    std::vector<engine::Vector3> vertices;
    std::vector<std::int32_t> triangles;
    engine::Vector2 pos{-100.0f, -100.0f};
    std::int32_t stepCount = 0;
    std::int32_t sceneMaxStep = 0;
    std::int32_t scale = 1;
    std::shared_ptr<engine::Mesh> mesh;

private:
    std::int32_t Index(std::int64_t gx, std::int64_t gz) const;
    void Degenerate(std::int64_t gx, std::int64_t gz);
    bool valid_ = false;
};

// Builds a road ribbon on its own object's mesh holder.
class RoadMeshGenerator : public engine::Component {
public:
    void RoadGenerator(std::span<const engine::Vector3> points, float width);
};

class RVTTerrainLibrary {
public:
    // A grid mesh over (meshX, meshZ) … + (meshWidth, meshHeight) sampled every lodStep units from
    // an RGBA32 height map whose red, green and blue bytes hold round((height + 10000) × 10). None
    // (log) when the grid would have no cell along a side or the map is missing.
    static std::shared_ptr<engine::Mesh> CreateMeshFromHeightMap(const engine::Texture2D* heightmap, int lodStep,
                                                                 float meshX, float meshZ, int meshWidth,
                                                                 int meshHeight);
    // An empty mesh whatever the arguments.
    static std::shared_ptr<engine::Mesh> GenerateRoadMesh(std::span<const engine::Vector3> points, float width,
                                                          float widthOuterEdge, float step);
};

}  // namespace world
