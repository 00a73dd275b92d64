#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class BatchRendererGroup;
class Camera;
class LineRenderer;
class MeshRenderer;

// What renders a frame: the enabled cameras, mesh renderers, line renderers and batch renderers,
// in the order they were enabled or made. Each camera view records its frame and then, in this
// order, its batch draws, its renderer draws and its command buffers' draws (the batch renderers'
// culling callbacks run as one pass on the job runner first). Main thread only;
// anything may be enabled, disabled or destroyed from a callback while a frame renders (what is
// gone by the time its turn comes is skipped).
class Rendering {
public:
    // Renders every enabled camera on an active object; the render log's frame end calls it.
    static void RenderCameras();
    static void RenderCamera(Camera& camera);

    static std::vector<std::shared_ptr<Camera>> Cameras();

    static void AddCamera(const std::shared_ptr<Camera>& camera);
    static void RemoveCamera(const Camera* camera);
    static void AddRenderer(const std::shared_ptr<MeshRenderer>& renderer);
    static void RemoveRenderer(const MeshRenderer* renderer);
    static void AddLine(const std::shared_ptr<LineRenderer>& line);
    static void RemoveLine(const LineRenderer* line);
    static void AddGroup(const std::shared_ptr<BatchRendererGroup>& group);
    static void RemoveGroup(const BatchRendererGroup* group);

    // The fewest instances in one view's batches that its cull spreads over the job pool's
    // workers for: below it, waking them costs more than the cull.
    static constexpr std::size_t kParallelCullMinimum = 8192;

private:
    static void CullGroups(const Camera& camera);
};

}  // namespace engine
