#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/Vector4.h"
#include "platform/engine/tween/Tween.h"

namespace engine {

class Component;

// A tween of one value of one target: a placement, a colour, an alpha, a size, a scroll position,
// a float reached through a getter and a setter, or a point moving along a path. Made by the
// TweenEngine's factories, which pick the kind and the target.
class Tweener final : public Tween {
public:
    enum class Kind : std::int32_t {
        Delay,          // no value: a timer
        Float,          // getter and setter
        Position,       // world position of a Transform
        LocalPosition,  // local position of a Transform
        LocalScale,     // Transform
        LocalRotation,  // Euler angles of a Transform
        Rotation,       // world Euler angles of a Transform
        GroupAlpha,     // CanvasGroup
        GraphicAlpha,   // the alpha of a Graphic's colour
        GraphicColor,   // a Graphic's colour
        AnchoredPosition,  // RectTransform
        SizeDelta,         // RectTransform
        ScrollPosition,    // normalised position of a ScrollRect
        Path,              // world position of a Transform through points
        LocalPath,         // local position of a Transform through points
        Jump,              // world position of a Transform, hopping on its way
        ColorValue,        // a colour through a getter and a setter
    };
    // How rotations reach their end: the shortest way, or the given angles as they are (a turn of
    // 360 degrees is a full turn).
    enum class RotateMode : std::int32_t { Fast, FastBeyond360 };

    struct Key {};
    Tweener(Key, Kind kind, Component* target, float duration);

    Kind kind() const { return kind_; }

    // Only the given components of a vector value move (x = bit 0, y = 1, z = 2, w = 3).
    std::shared_ptr<Tweener> SetAxes(std::uint32_t mask);
    // The end value is an offset from the start value.
    std::shared_ptr<Tweener> SetRelative(bool relative = true);
    // The value the tween starts from, instead of the one it finds; set at once when `setNow`.
    std::shared_ptr<Tweener> From(const Vector4& start, bool setNow = false);
    std::shared_ptr<Tweener> SetRotateMode(RotateMode mode);

    const Vector4& startValue() const { return from_; }
    const Vector4& endValue() const { return to_; }
    // The points of a path tween as it runs them: the start position first.
    const std::vector<Vector3>& waypoints() const { return waypoints_; }

private:
    friend class TweenEngine;

    void Begin() override;
    void Evaluate(float position) override;

    // Picks the engine's lane from the kind and the axes.
    void SetAxesMask(std::uint32_t mask);
    // Copies the start and end values to where the engine's lanes read them.
    void ShareEnds();
    // Valid while the tween's target is alive.
    Component* targetComponent() const { return S().target; }
    Vector4 Read() const;
    void Write(Vector4 v);
    void EvaluatePath(float fraction);

    Vector4 from_;
    Vector4 to_;
    Kind kind_;
    std::uint32_t axes_ = 0xF;
    Vector4 end_;  // as given, before relative offsets
    bool relative_ = false;
    bool hasFrom_ = false;
    RotateMode rotateMode_ = RotateMode::Fast;
    std::function<float()> getter_;
    std::function<void(float)> setter_;
    std::function<Color()> colorGetter_;
    std::function<void(const Color&)> colorSetter_;
    float jumpPower_ = 0.0f;    // height of each hop above the straight way
    std::int32_t jumps_ = 1;
    std::vector<Vector3> points_;     // as given
    std::vector<Vector3> waypoints_;  // start position, then the points
    std::vector<float> lengths_;      // path length up to each waypoint
    bool scrollVertical_ = true;
};

}  // namespace engine
