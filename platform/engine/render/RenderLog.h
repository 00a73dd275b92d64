#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/LifeToken.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/math/Matrix4x4.h"
#include "platform/engine/render/MaterialPropertyBlock.h"

namespace engine {

class Material;
class Mesh;
class RenderTexture;

// Where a recorded draw came from.
enum class DrawSource {
    Instanced,      // Graphics::DrawMeshInstanced
    Batch,          // a batch of a BatchRendererGroup, for one camera view
    CommandBuffer,  // a command of a buffer attached to the camera
    Renderer,       // a MeshRenderer seen by the camera
};

// One draw, with copies of everything drawn: the matrices (one per instance, in draw order) and
// the property block as it was at the time of the draw.
struct DrawRecord {
    DrawSource source = DrawSource::Instanced;
    // The camera the draw was made for; 0 for draws issued for every camera (Graphics draws).
    std::int64_t cameraId = 0;
    std::shared_ptr<Mesh> mesh;
    int subMesh = 0;
    std::shared_ptr<Material> material;
    std::vector<Matrix4x4> matrices;
    // Batch draws: the instance index of each matrix.
    std::vector<std::int32_t> instanceIndices;
    MaterialPropertyBlock properties;
    bool hasProperties = false;
    bool castShadows = false;
    bool receiveShadows = false;
    int layer = 0;
    // Batch draws: the group's id and the batch index; renderer draws: the renderer's id.
    std::int64_t ownerId = 0;
    int batchIndex = -1;
};

// One camera view rendered: the camera, its target (none: the screen) and its placement.
struct CameraRecord {
    std::int64_t cameraId = 0;
    std::shared_ptr<RenderTexture> target;
    std::int32_t cullingMask = 0;
    Vector3 position;
    Matrix4x4 worldToCamera;
    Matrix4x4 projection;
};

// What an effect component was asked to do.
enum class EffectKind { ParticlePlay, ParticleStop, AnimatorPlay, AnimationPlay, AnimationStop, Line };

struct EffectRecord {
    EffectKind kind = EffectKind::ParticlePlay;
    std::int64_t componentId = 0;
    // Reads as gone once the component (or its object) is destroyed.
    LifeToken source;
    std::string name;  // the state or clip played
    float speed = 1.0f;
    Color color;       // particles: the start colour
    std::vector<Vector3> positions;  // lines: the points, in world space when the line says so
};

// The records of one frame.
struct FrameRecord {
    std::int64_t frame = 0;
    std::vector<CameraRecord> cameras;
    std::vector<DrawRecord> draws;
    std::vector<EffectRecord> effects;
    // Records beyond the per-frame caps, dropped.
    std::int64_t droppedDraws = 0;
    std::int64_t droppedEffects = 0;
    std::int64_t droppedCameras = 0;

    // The draws made for one camera (batch, command-buffer and renderer draws), in order.
    std::vector<const DrawRecord*> DrawsFor(std::int64_t cameraId) const;
    std::vector<const DrawRecord*> DrawsOf(DrawSource source) const;
};

// The rendering records. Draws and effects collect in the current frame; the frame loop's render
// phase renders every enabled camera into it and then closes it, so `lastFrame` holds what one
// whole frame drew. Main thread only. Draw records are pooled: the n-th draw of a frame reuses
// the n-th record of the frame before last with its storage (matrix lists keep their capacity,
// property blocks are assigned in place), so a frame that draws what the frames before it drew
// allocates nothing.
class RenderLog {
public:
    // A frame keeps at most this many draws and this many effects; later ones are counted as
    // dropped, with one log line per frame.
    static constexpr std::size_t kMaxDrawsPerFrame = 8192;
    static constexpr std::size_t kMaxEffectsPerFrame = 8192;
    static constexpr std::size_t kMaxCamerasPerFrame = 256;

    static RenderLog& Instance();

    const FrameRecord& current() const { return current_; }
    const FrameRecord& lastFrame() const { return last_; }

    // Adds a record to the current frame (null when the frame is full: the record is dropped).
    // Its lists are empty and its properties too, unless `withProperties` (the caller assigns
    // them, into the kept storage). With `overwriteMatrices` the matrix list keeps an earlier
    // record's contents for the caller to size and write over (no zeroing pass first). The mesh
    // and the material may still be an earlier record's: the caller always sets both (setting the
    // one it holds already touches no reference count).
    DrawRecord* AddDraw(bool withProperties = false, bool overwriteMatrices = false);
    // Takes back the last record AddDraw gave (its storage returns to the pool).
    void CancelLastDraw();
    EffectRecord* AddEffect();
    // Beyond kMaxCamerasPerFrame a camera record is dropped (counted, one log line a frame).
    void AddCamera(CameraRecord record);

    // Renders the cameras and closes the frame; the frame loop calls it in its render phase.
    void EndFrame();
    // Makes sure the render phase runs EndFrame (every recorder calls it).
    void EnsureHook();

    // Forgets every record (tests start fresh).
    void Reset();

private:
    RenderLog() = default;

    FrameRecord current_;
    FrameRecord last_;
    // The records of the frame before last, handed out in order by AddDraw.
    std::vector<DrawRecord> spare_;
    std::size_t nextSpare_ = 0;
    int hookId_ = 0;
    bool dropLogged_ = false;
};

}  // namespace engine
