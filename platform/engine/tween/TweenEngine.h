#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/tween/Sequence.h"
#include "platform/engine/tween/Tweener.h"

namespace engine {

class CanvasGroup;
class EngineObject;
class GameObject;
class Graphic;
class RectTransform;
class ScrollRect;
class Transform;

// Makes and runs the tweens. Every tween made here is stepped once per frame, after the
// components' Update, on the frame clock's time (scaled, or unscaled when asked). A tween made
// during the tween pass (from a callback) takes its first step in the next frame.
//
// A factory given a missing or destroyed target returns a tween that is already over, so that
// settings can still be chained on it. Main thread only. The running tweens are process state:
// a reset drops them without calling anything.
// What the light tweens need of a light; the light component is written elsewhere.
template <class L>
concept TweenableLight = std::derived_from<L, Component> && requires(L& light, const Color& c, float f) {
    { light.color() } -> std::convertible_to<Color>;
    { light.intensity() } -> std::convertible_to<float>;
    light.SetColor(c);
    light.SetIntensity(f);
};

class TweenEngine {
public:
    using RotateMode = Tweener::RotateMode;

    static TweenEngine& Instance();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // --- placement ---
    static std::shared_ptr<Tweener> Move(const std::shared_ptr<Transform>& t, const Vector3& to, float duration);
    static std::shared_ptr<Tweener> LocalMove(const std::shared_ptr<Transform>& t, const Vector3& to, float duration);
    static std::shared_ptr<Tweener> LocalMoveX(const std::shared_ptr<Transform>& t, float x, float duration);
    static std::shared_ptr<Tweener> LocalMoveY(const std::shared_ptr<Transform>& t, float y, float duration);
    static std::shared_ptr<Tweener> Scale(const std::shared_ptr<Transform>& t, const Vector3& to, float duration);
    static std::shared_ptr<Tweener> Scale(const std::shared_ptr<Transform>& t, float to, float duration);
    static std::shared_ptr<Tweener> ScaleX(const std::shared_ptr<Transform>& t, float x, float duration);
    static std::shared_ptr<Tweener> ScaleY(const std::shared_ptr<Transform>& t, float y, float duration);
    // Euler angles in degrees.
    static std::shared_ptr<Tweener> LocalRotate(const std::shared_ptr<Transform>& t, const Vector3& to, float duration,
                                                RotateMode mode = RotateMode::Fast);
    static std::shared_ptr<Tweener> Rotate(const std::shared_ptr<Transform>& t, const Vector3& to, float duration,
                                           RotateMode mode = RotateMode::Fast);
    // Through the points in order, on straight segments at an even speed, starting where the object
    // is when the tween starts.
    static std::shared_ptr<Tweener> Path(const std::shared_ptr<Transform>& t, std::vector<Vector3> points,
                                         float duration);
    static std::shared_ptr<Tweener> LocalPath(const std::shared_ptr<Transform>& t, std::vector<Vector3> points,
                                              float duration);
    // To the world point `to` in `jumps` hops (at least one), each rising `power` above the straight
    // way (a non-finite power reads as 0); the ease paces the whole way.
    static std::shared_ptr<Tweener> Jump(const std::shared_ptr<Transform>& t, const Vector3& to, float power,
                                         std::int32_t jumps, float duration);

    // --- interface elements ---
    static std::shared_ptr<Tweener> Fade(const std::shared_ptr<CanvasGroup>& g, float to, float duration);
    static std::shared_ptr<Tweener> Fade(const std::shared_ptr<Graphic>& g, float to, float duration);
    static std::shared_ptr<Tweener> ColorTo(const std::shared_ptr<Graphic>& g, const Color& to, float duration);
    static std::shared_ptr<Tweener> AnchorPos(const std::shared_ptr<RectTransform>& r, const Vector2& to,
                                              float duration);
    static std::shared_ptr<Tweener> SizeDelta(const std::shared_ptr<RectTransform>& r, const Vector2& to,
                                              float duration);
    static std::shared_ptr<Tweener> VerticalNormalizedPos(const std::shared_ptr<ScrollRect>& s, float to,
                                                          float duration);
    static std::shared_ptr<Tweener> HorizontalNormalizedPos(const std::shared_ptr<ScrollRect>& s, float to,
                                                            float duration);

    // --- values and time ---
    // A float through a getter and a setter; link it (SetLink) to the object whose value it is.
    static std::shared_ptr<Tweener> To(std::function<float()> getter, std::function<void(float)> setter, float to,
                                       float duration);
    // A colour through a getter and a setter, all four channels; link it to the object whose colour
    // it is.
    static std::shared_ptr<Tweener> ColorTo(std::function<Color()> getter, std::function<void(const Color&)> setter,
                                            const Color& to, float duration);

    // --- lights ---
    // Any component with a colour and an intensity (color(), SetColor, intensity(), SetIntensity).
    // The tween's target is the light: it stops with it and TweenEngine::Kill(light) finds it.
    template <TweenableLight L>
    static std::shared_ptr<Tweener> ColorTo(const std::shared_ptr<L>& light, const Color& to, float duration) {
        if (!light || !light->IsAlive()) return Over();
        L* l = light.get();  // reached only while the target lives
        auto tw = ColorTo([l] { return Color(l->color()); }, [l](const Color& c) { l->SetColor(c); }, to, duration);
        tw->SetTarget(*l);
        return tw;
    }
    template <TweenableLight L>
    static std::shared_ptr<Tweener> IntensityTo(const std::shared_ptr<L>& light, float to, float duration) {
        if (!light || !light->IsAlive()) return Over();
        L* l = light.get();
        // An easing that overshoots (OutBack, elastic) would go below 0, which no light takes.
        auto tw = To([l] { return static_cast<float>(l->intensity()); },
                     [l](float v) { l->SetIntensity(v < 0.0f ? 0.0f : v); }, to, duration);
        tw->SetTarget(*l);
        return tw;
    }

    // A timer of `seconds`; its OnComplete is the action.
    static std::shared_ptr<Tweener> Delay(float seconds);
    static std::shared_ptr<Tweener> DelayedCall(float seconds, Tween::Callback action);
    static std::shared_ptr<Sequence> NewSequence();

    // --- control ---
    // Ends the tweens whose target (or link) is `target`; with `complete` each first takes its
    // end value and runs OnComplete. Returns how many it ended.
    std::size_t Kill(const EngineObject& target, bool complete = false);
    std::size_t Kill(const void* target, bool complete = false);
    // Kill for the object itself and each of its components.
    std::size_t KillAll(const GameObject& go, bool complete = false);
    // Tweens still running with that target.
    std::size_t TweensOf(const void* target) const;
    // Of those, the ones that take time and end by themselves: loops without end and zero-length
    // tweens (a value set after a delay, a timer) are left out. With `startsWithin`, so are those
    // whose delay lasts longer than that many seconds still: they move nothing before then.
    std::size_t EndingTweensOf(const void* target, float startsWithin = std::numeric_limits<float>::infinity()) const;
    // The targets of the rotation tweens that loop without end (a ring or a light spun forever):
    // where such a target stands at a given moment is a matter of the clock alone.
    std::vector<const void*> TurningForever() const;
    std::size_t ActiveCount() const;
    // Kills everything, silently.
    void Clear();

    // One tween pass: `scaled` and `unscaled` seconds. The frame loop's hook calls it with the
    // frame clock's times; benchmarks and tests may call it directly.
    void Step(float scaled, float unscaled);

private:
    TweenEngine();
    void Reset();
    void Add(const std::shared_ptr<Tween>& tween);
    // Drops the killed and nested tweens; each takes its state back.
    void Sweep();
    void EnsureHook();
    static std::shared_ptr<Tweener> Make(Tweener::Kind kind, Component* target, float duration);
    static std::shared_ptr<Tweener> Over();

    // Side by side: a tween and its state, which the tween points at (Tween::hot_). Every change
    // of the vectors' storage points the tweens at their states again.
    std::vector<std::shared_ptr<Tween>> tweens_;
    std::vector<Tween::State> states_;
    std::vector<std::shared_ptr<Tween>> dropped_;  // released after a sweep, whose storage stays
    int hookId_ = 0;
    int stepping_ = 0;
};

}  // namespace engine
