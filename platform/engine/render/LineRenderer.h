#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

namespace engine {

class Material;

// A polyline drawn through its points, as a record: each frame it is enabled on an active object
// the render log gets its points (in world space) and colour. Points must be finite; at most
// kMaxPositions of them.
class LineRenderer : public Component {
public:
    static constexpr int kMaxPositions = 16384;

    LineRenderer() { ExcludeFromFramePasses(); }
    LineRenderer(const LineRenderer&) = default;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // 0 to kMaxPositions; new points are at the origin. Other counts are refused (one log line).
    void SetPositionCount(int count);
    // An index outside the points, or a point that is not finite, is refused with one log line.
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    // Replaces every point (and the count); refused whole when a point is not finite or there
    // are too many.
    void SetPositions(std::span<const Vector3> positions);
    const std::vector<Vector3>& positions() const { return positions_; }
    // The points in world space (through the object's transform unless useWorldSpace).
    std::vector<Vector3> WorldPositions() const;

    bool useWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool v) { useWorldSpace_ = v; }
    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    // Finite widths of 0 or more; others are refused with one log line.
    void SetWidths(float start, float end);
    const Color& startColor() const { return startColor_; }
    const Color& endColor() const { return endColor_; }
    void SetColors(const Color& start, const Color& end) {
        startColor_ = start;
        endColor_ = end;
    }
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Vector3> positions_;
    bool useWorldSpace_ = true;
    float startWidth_ = 1.0f;
    float endWidth_ = 1.0f;
    Color startColor_ = Color::white();
    Color endColor_ = Color::white();
    std::shared_ptr<Material> material_;
};

}  // namespace engine
