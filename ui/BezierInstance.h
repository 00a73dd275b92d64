#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Vector3.h"
#include "platform/engine/tween/Easing.h"

namespace engine {
class Transform;
}

namespace ui {

// Moves an element along a computed path: a circle, an arc or spiral, or a quadratic Bezier curve,
// as a path tween of straight segments (its action runs when the tween ends). Keeps no state.
// The point builders are public so that the paths can be checked on their own.
class BezierInstance {
public:
    using Action = std::function<void()>;

    static BezierInstance& Instance();

    // 25 points on the circle, from angle 0 counter-clockwise to 345.6 degrees, in local space;
    // rot_begin and rot_end do not change the path.
    void CircleMove(const std::shared_ptr<engine::Transform>& transform, const engine::Vector3& circle_point,
                    float radius, float rot_begin, float rot_end, float move_time, float delay_time, engine::Ease ease,
                    Action action);
    // |rot_begin - rot_end| + 1 points clockwise from -rot_begin degrees, the radius going from
    // radius_begin towards radius_end; the object is put on the first point at once.
    void CircleMove(const std::shared_ptr<engine::Transform>& transform, const engine::Vector3& circle_point,
                    float radius_begin, float radius_end, std::int32_t rot_begin, std::int32_t rot_end,
                    float move_time, float delay_time, engine::Ease ease, Action action);
    // 11 points from pos_begin to pos_end with pos_middle as the control point; the object is put on
    // pos_begin at once (local or world space).
    void BezierLocalMove(const std::shared_ptr<engine::Transform>& transform, const engine::Vector3& pos_begin,
                         const engine::Vector3& pos_end, const engine::Vector3& pos_middle, float move_time,
                         float delay_time, engine::Ease ease, Action action);
    void BezierMove(const std::shared_ptr<engine::Transform>& transform, const engine::Vector3& pos_begin,
                    const engine::Vector3& pos_end, const engine::Vector3& pos_middle, float move_time,
                    float delay_time, engine::Ease ease, Action action);

    static std::vector<engine::Vector3> CirclePoints(const engine::Vector3& center, float radius);
    // None when the span of angles is too wide to walk (more than a million degrees).
    static std::vector<engine::Vector3> ArcPoints(const engine::Vector3& center, float radius_begin, float radius_end,
                                                  std::int32_t rot_begin, std::int32_t rot_end);
    static std::vector<engine::Vector3> BezierPoints(const engine::Vector3& begin, const engine::Vector3& end,
                                                     const engine::Vector3& middle);

private:
    BezierInstance() = default;
};

}  // namespace ui
