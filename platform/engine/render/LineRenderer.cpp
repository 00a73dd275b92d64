/*
 * Keeps the points and widths of a line and has Rendering hold the line while it is enabled.
 * Setters check their whole input before they write, so a refused call leaves the earlier state
 * intact. World positions are worked out on request and not cached, so a moved object needs no
 * update here.
 */
#include "platform/engine/render/LineRenderer.h"

#include <cmath>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/RenderLog.h"
#include "platform/engine/render/Rendering.h"

namespace engine {
namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Points below the new count keep their values: going from 5 to 3 drops the last two.
void LineRenderer::SetPositionCount(int count) {
    if (count < 0 || count > kMaxPositions) {
        Debug::LogError("LineRenderer: position count " + std::to_string(count) + " refused");
        return;
    }
    positions_.resize(static_cast<std::size_t>(count));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount() || !Finite(position)) {
        Debug::LogError("LineRenderer: point " + std::to_string(index) + " refused");
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
}

// Unlike a write, a read outside the points logs nothing and gives the origin.
Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    if (positions.size() > static_cast<std::size_t>(kMaxPositions)) {
        Debug::LogError("LineRenderer: " + std::to_string(positions.size()) + " points refused");
        return;
    }
    for (const auto& p : positions) {
        if (!Finite(p)) {
            Debug::LogError("LineRenderer: a point is not finite; points refused");
            return;
        }
    }
    positions_.assign(positions.begin(), positions.end());
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    auto t = transform();
    // Without a transform there is nothing to convert by, so local points come back as stored.
    if (useWorldSpace_ || !t) return positions_;
    std::vector<Vector3> out;
    out.reserve(positions_.size());
    for (const auto& p : positions_) out.push_back(t->TransformPoint(p));
    return out;
}

void LineRenderer::SetWidths(float start, float end) {
    if (!std::isfinite(start) || !std::isfinite(end) || start < 0.0f || end < 0.0f) {
        Debug::LogError("LineRenderer: widths refused");
        return;
    }
    startWidth_ = start;
    endWidth_ = end;
}

// shared_from_this requires that a shared_ptr already owns the component. EnsureHook adds the
// frame hook only if it is not there yet, so repeated enabling is harmless.
void LineRenderer::OnEnable() {
    Rendering::AddLine(std::static_pointer_cast<LineRenderer>(shared_from_this()));
    RenderLog::Instance().EnsureHook();
}

void LineRenderer::OnDisable() { Rendering::RemoveLine(this); }

}  // namespace engine
