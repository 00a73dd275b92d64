/*
 * Moves a transform along a circle, an arc or a curve by sampling the shape into points and
 * handing them to the tween engine as a path. Each move call builds its points with one of the
 * three point functions, then passes the new tween to Start for its easing, delay and completion
 * callback. The arc and curve moves first check that the transform is alive and set it on the
 * path's first point. No call keeps state here; the shared instance is only an access point.
 */
#include "ui/BezierInstance.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"

namespace ui {
namespace {

// Upper bound on the points of one arc; ArcPoints answers a longer one with an empty list before
// reserving memory.
constexpr std::int64_t kMaxArcPoints = 1000000;

// Rounded to 15 decimal places, midpoints to the even digit.
double Round15(double v) {
    // Clears the residue of pi's rounding: cos of 90 degrees comes out near 6e-17, scales to about
    // 0.06 and rounds to 0, so quarter turns land exactly on the axes.
    const double scale = 1e15;
    return std::nearbyint(v * scale) / scale;
}

void Start(std::shared_ptr<engine::Tweener> tween, float delay, engine::Ease ease, BezierInstance::Action action) {
    tween->SetEase(ease)->SetDelay(delay);
    if (action) tween->OnComplete(std::move(action));
}

}  // namespace

// Built on the first call and never deleted, so it stays valid while other statics are destroyed
// at exit.
BezierInstance& BezierInstance::Instance() {
    static BezierInstance* instance = new BezierInstance();
    return *instance;
}

// Steps of 14.4 degrees from 0 to 345.6; the starting point is not repeated at the end.
std::vector<engine::Vector3> BezierInstance::CirclePoints(const engine::Vector3& center, float radius) {
    std::vector<engine::Vector3> points;
    points.reserve(25);
    for (int i = 0; i < 25; ++i) {
        const float angle = static_cast<float>(i) / 25.0f * 2.0f * std::numbers::pi_v<float>;
        points.emplace_back(center.x + radius * std::cos(angle), center.y + radius * std::sin(angle), center.z);
    }
    return points;
}

std::vector<engine::Vector3> BezierInstance::ArcPoints(const engine::Vector3& center, float radius_begin,
                                                       float radius_end, std::int32_t rot_begin,
                                                       std::int32_t rot_end) {
    // Widened to 64 bits before subtracting, since two far-apart 32-bit angles would overflow.
    // Both ends count: 0 to 90 gives 91 points.
    const std::int64_t n = std::llabs(static_cast<std::int64_t>(rot_begin) - rot_end) + 1;
    if (n > kMaxArcPoints) return {};
    std::vector<engine::Vector3> points;
    points.reserve(static_cast<std::size_t>(n));
    const float step = (radius_end - radius_begin) / static_cast<float>(n);
    for (std::int64_t i = 0; i < n; ++i) {
        // The angle falls one degree per point: a rot_begin of 90 starts at 270, straight below
        // the centre.
        const double degrees = 360.0 - static_cast<double>(rot_begin) - static_cast<double>(i);
        const double theta = degrees * std::numbers::pi / 180.0;
        const auto c = static_cast<float>(Round15(std::cos(theta)));
        const auto s = static_cast<float>(Round15(std::sin(theta)));
        const float r = radius_begin + static_cast<float>(i) * step;
        points.emplace_back(center.x + r * c, center.y + r * s, center.z);
    }
    return points;
}

std::vector<engine::Vector3> BezierInstance::BezierPoints(const engine::Vector3& begin, const engine::Vector3& end,
                                                          const engine::Vector3& middle) {
    std::vector<engine::Vector3> points;
    points.reserve(11);
    for (int i = 0; i <= 10; ++i) {
        // Computed from i rather than summed, so the last t is exactly 1 and the curve finishes on
        // end.
        const float t = static_cast<float>(i) * 0.1f;
        const float u = 1.0f - t;
        // The middle point pulls the curve without lying on it: with 0, 10 and 0 along one axis, t
        // = 0.5 gives 5.
        points.push_back(u * (u * begin + t * middle) + t * (u * middle + t * end));
    }
    return points;
}

void BezierInstance::CircleMove(const std::shared_ptr<engine::Transform>& transform,
                                const engine::Vector3& circle_point, float radius, float /*rot_begin*/,
                                float /*rot_end*/, float move_time, float delay_time, engine::Ease ease,
                                Action action) {
    Start(engine::TweenEngine::LocalPath(transform, CirclePoints(circle_point, radius), move_time), delay_time, ease,
          std::move(action));
}

void BezierInstance::CircleMove(const std::shared_ptr<engine::Transform>& transform,
                                const engine::Vector3& circle_point, float radius_begin, float radius_end,
                                std::int32_t rot_begin, std::int32_t rot_end, float move_time, float delay_time,
                                engine::Ease ease, Action action) {
    auto points = ArcPoints(circle_point, radius_begin, radius_end, rot_begin, rot_end);
    if (points.empty() || !engine::Alive(transform)) return;
    // Must come before the points are moved away below. It takes effect at once, so the transform
    // waits out any delay at the start of the arc.
    transform->SetLocalPosition(points.front());
    Start(engine::TweenEngine::LocalPath(transform, std::move(points), move_time), delay_time, ease,
          std::move(action));
}

void BezierInstance::BezierLocalMove(const std::shared_ptr<engine::Transform>& transform,
                                     const engine::Vector3& pos_begin, const engine::Vector3& pos_end,
                                     const engine::Vector3& pos_middle, float move_time, float delay_time,
                                     engine::Ease ease, Action action) {
    // On this early return the action is never called.
    if (!engine::Alive(transform)) return;
    transform->SetLocalPosition(pos_begin);
    Start(engine::TweenEngine::LocalPath(transform, BezierPoints(pos_begin, pos_end, pos_middle), move_time),
          delay_time, ease, std::move(action));
}

void BezierInstance::BezierMove(const std::shared_ptr<engine::Transform>& transform, const engine::Vector3& pos_begin,
                                const engine::Vector3& pos_end, const engine::Vector3& pos_middle, float move_time,
                                float delay_time, engine::Ease ease, Action action) {
    if (!engine::Alive(transform)) return;
    // SetPosition goes with Path here, as SetLocalPosition goes with LocalPath above; keep each
    // pair together so the start and the path share one space.
    transform->SetPosition(pos_begin);
    Start(engine::TweenEngine::Path(transform, BezierPoints(pos_begin, pos_end, pos_middle), move_time), delay_time,
          ease, std::move(action));
}

}  // namespace ui
