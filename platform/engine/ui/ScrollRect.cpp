/*
 * Moves a content transform within a viewport, by code, by drag or by its own glide, and tells
 * listeners where it ended up. Setters, drags and glides all write through SetContentPosition,
 * which ends in Moved; there the position and size are recorded and the listeners called.
 * LateUpdate compares that record with the present state to catch changes made elsewhere, then
 * lets Glide apply speed and limits. The content's position lives only in its transform, while
 * sizes are kept until the LayoutChanges count moves.
 */
#include "platform/engine/ui/ScrollRect.h"

#include <cmath>

#include "platform/engine/CloneContext.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayoutChanges.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIFields.h"

namespace engine {
namespace {

std::shared_ptr<RectTransform> RectOf(const std::shared_ptr<Transform>& t) {
    if (!Alive(t)) return nullptr;
    auto go = t->gameObject();
    return go ? go->GetComponent<RectTransform>() : nullptr;
}

constexpr float kStopSpeed = 1.0f;
// The fastest scroll speed a drag gives, in units per second (some thirty screens a second).
constexpr float kMaxSpeed = 60000.0f;
// How far an unrestricted area's content may go from its start, so it stays finite.
constexpr float kFarthest = 1.0e7f;

float Within(float v, float low, float high) { return v < low ? low : (v > high ? high : v); }

}  // namespace

// Unlike the other widgets it takes part in LateUpdate, to notice moves made elsewhere.
ScrollRect::ScrollRect() : Selectable(InFramePasses{}) {}

// The copy resolves its references in its own tree (OnCloned maps given ones).
ScrollRect::ScrollRect(const ScrollRect& other)
    : Selectable(other),
      content_(other.content_),
      viewport_(other.viewport_),
      contentPath_(other.contentPath_),
      viewportPath_(other.viewportPath_),
      horizontal_(other.horizontal_),
      vertical_(other.vertical_),
      velocity_(other.velocity_),
      inertia_(other.inertia_),
      decelerationRate_(other.decelerationRate_),
      elasticity_(other.elasticity_),
      movementType_(other.movementType_) {}

// A living transform given in code wins over a path. A failed search leaves `found` empty, so the
// next call searches again.
std::shared_ptr<Transform> ScrollRect::Resolve(const std::weak_ptr<Transform>& ref, const std::string& path,
                                               std::weak_ptr<Transform>& found) const {
    auto t = ref.lock();
    if (Alive(t)) return t;
    if (path.empty()) return nullptr;
    if (auto known = found.lock(); Alive(known)) return known;
    auto own = transform();
    auto result = own ? own->Find(path) : nullptr;
    found = result;
    return result;
}

std::shared_ptr<Transform> ScrollRect::content() const { return Resolve(content_, contentPath_, contentFound_); }

void ScrollRect::SetContent(const std::shared_ptr<Transform>& content) {
    content_ = content;
    contentPath_.clear();
    // The next LateUpdate takes the new content's position as its starting point instead of
    // reporting it as a move from the old content's.
    lastKnown_ = false;
}

std::shared_ptr<Transform> ScrollRect::viewport() const {
    auto v = Resolve(viewport_, viewportPath_, viewportFound_);
    return v ? v : transform();
}

void ScrollRect::SetViewport(const std::shared_ptr<Transform>& viewport) {
    viewport_ = viewport;
    viewportPath_.clear();
}

Vector2 ScrollRect::contentPosition() const {
    auto c = content();
    if (!c) return Vector2();
    auto p = c->localPosition();
    return Vector2(p.x, p.y);
}

Vector2 ScrollRect::SizeOf(const std::shared_ptr<Transform>& t, KeptSize& kept) const {
    const std::uint64_t now = LayoutChanges::count();
    // The kept size counts only for the same transform at the same change count, so swapping the
    // content or viewport also renews it.
    if (kept.known && kept.of == t.get() && kept.at == now) return kept.size;
    auto r = RectOf(t);
    kept = KeptSize{t.get(), now, true, r ? r->size() : Vector2()};
    return kept.size;
}

Vector2 ScrollRect::Range() const {
    Vector2 c = ContentSize();
    Vector2 v = SizeOf(viewport(), viewportSize_);
    return Vector2(c.x > v.x ? c.x - v.x : 0.0f, c.y > v.y ? c.y - v.y : 0.0f);
}

Vector2 ScrollRect::normalizedPosition() const {
    Vector2 p = contentPosition();
    Vector2 r = Range();
    // With a range of 200, a local x of -50 gives 0.25 and a local y of 50 gives 0.75. Content
    // that fits has no range to divide by, so it reads as one end or the other by the side it lies
    // on.
    float nx = r.x > 0.0f ? -p.x / r.x : (p.x < 0.0f ? 1.0f : 0.0f);
    float ny = r.y > 0.0f ? 1.0f - p.y / r.y : (p.y > 0.0f ? 0.0f : 1.0f);
    return Vector2(nx, ny);
}

void ScrollRect::SetContentPosition(const Vector2& p) {
    auto c = content();
    if (!c || std::isnan(p.x) || std::isnan(p.y)) return;
    auto old = c->localPosition();
    // An axis that does not scroll keeps its coordinate, whatever was asked. Listeners are called
    // even when the position stays the same.
    c->SetLocalPosition(Vector3(horizontal_ ? p.x : old.x, vertical_ ? p.y : old.y, old.z));
    Moved();
}

void ScrollRect::SetNormalizedPosition(const Vector2& n) {
    Vector2 r = Range();
    // The inverse of normalizedPosition: with a range of 200, a normalised y of 0.75 gives a local
    // y of 50.
    SetContentPosition(Vector2(-n.x * r.x, (1.0f - n.y) * r.y));
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition(Vector2(normalizedPosition().x, y));
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition(Vector2(x, normalizedPosition().y));
}

void ScrollRect::SetDecelerationRate(float r) {
    if (std::isnan(r)) return;
    // Glide raises this rate to the power of the frame time; above 1 the speed would grow instead
    // of fade.
    decelerationRate_ = r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r);
}

void ScrollRect::SetVelocity(const Vector2& v) {
    if (std::isfinite(v.x) && std::isfinite(v.y)) {
        velocity_ = Vector2(Within(v.x, -kMaxSpeed, kMaxSpeed), Within(v.y, -kMaxSpeed, kMaxSpeed));
    }
}

bool ScrollRect::BeginDrag() {
    // One drag at a time: a second finger on a held area does not drive it.
    if (!IsInteractable() || dragging_) return false;
    dragging_ = true;
    // Taking hold of gliding content stops it.
    velocity_ = Vector2();
    return true;
}

void ScrollRect::EndDrag() {
    dragging_ = false;
    // With inertia on, the speed of the last drag stays for Glide to use.
    if (!inertia_) velocity_ = Vector2();
}

bool ScrollRect::Drag(const Vector2& delta) {
    if (!IsInteractable() || !std::isfinite(delta.x) || !std::isfinite(delta.y)) return false;
    // Without a BeginDrag this call is the whole gesture, so it also has to end it. AsTouch
    // catches what the step throws, so EndDrag is still reached.
    const bool gesture = !dragging_;
    AsTouch("drag", [&] {
        Vector2 p = contentPosition();
        Vector2 next = Reachable(Vector2(p.x + delta.x, p.y + delta.y));
        const float dt = Time::unscaledDeltaTime();
        // The speed comes from the distance the limits allow, not from `delta`: 10 units in 0.02
        // seconds give 500, and a clamped drag against the edge gives 0. A frame time of zero
        // leaves the earlier speed.
        if (dt > 0.0f) {
            velocity_ = Vector2(horizontal_ ? Within((next.x - p.x) / dt, -kMaxSpeed, kMaxSpeed) : 0.0f,
                                vertical_ ? Within((next.y - p.y) / dt, -kMaxSpeed, kMaxSpeed) : 0.0f);
        }
        SetContentPosition(next);
    });
    if (gesture) EndDrag();
    return true;
}

Vector2 ScrollRect::Reachable(const Vector2& p) const {
    if (movementType_ == MovementType::Clamped) return ClampToRange(p);
    if (movementType_ == MovementType::Unrestricted) {
        return Vector2(Within(p.x, -kFarthest, kFarthest), Within(p.y, -kFarthest, kFarthest));
    }
    // Elastic: a drag pulls the content at most one viewport beyond its range.
    const Vector2 r = Range();
    const Vector2 v = SizeOf(viewport(), viewportSize_);
    // With a range of 200 and a viewport of 100, x may go from -300 to 100 and y from -100 to 300.
    return Vector2(Within(p.x, -r.x - v.x, v.x), Within(p.y, -v.y, r.y + v.y));
}

// The axes have opposite signs: x runs from -range to 0 and y from 0 to range, as scrolling right
// lowers x and scrolling down raises y.
Vector2 ScrollRect::ClampToRange(const Vector2& p) const {
    const Vector2 r = Range();
    Vector2 out = p;
    if (out.x > 0.0f) out.x = 0.0f;
    if (out.x < -r.x) out.x = -r.x;
    if (out.y < 0.0f) out.y = 0.0f;
    if (out.y > r.y) out.y = r.y;
    return out;
}

void ScrollRect::Glide(float dt) {
    // Written as a negated comparison so that a NaN frame time is turned away too.
    if (dragging_ || !(dt > 0.0f)) return;
    Vector2 p = contentPosition();
    Vector2 next = p;
    if (inertia_ && (velocity_.x != 0.0f || velocity_.y != 0.0f)) {
        next = Reachable(Vector2(p.x + velocity_.x * dt, p.y + velocity_.y * dt));
        // The power makes the slowing independent of the frame rate: at a rate of 0.135, a speed
        // of 1000 is 135 after one second, however many frames that took.
        const float keep = std::pow(decelerationRate_, dt);
        velocity_ = Vector2(velocity_.x * keep, velocity_.y * keep);
        if (std::fabs(velocity_.x) < kStopSpeed) velocity_.x = 0.0f;
        if (std::fabs(velocity_.y) < kStopSpeed) velocity_.y = 0.0f;
    } else {
        velocity_ = Vector2();
    }
    if (movementType_ != MovementType::Unrestricted) {
        const Vector2 held = ClampToRange(next);
        if (movementType_ == MovementType::Clamped) {
            next = held;
        } else {
            // Springs back: most of the way within the elasticity time.
            const float pull = 1.0f - std::exp(-dt / elasticity_ * 3.0f);
            // With dt and the elasticity both 0.1, the pull is 1 - e^-3, about 0.95, so content
            // 100 units outside ends about 5 outside.
            next = Vector2(next.x + (held.x - next.x) * pull, next.y + (held.y - next.y) * pull);
            // The pull alone only ever covers a part of the distance; the last half unit is closed
            // at once so that the movement ends.
            if (std::fabs(held.x - next.x) < 0.5f) next.x = held.x;
            if (std::fabs(held.y - next.y) < 0.5f) next.y = held.y;
        }
        // Reached only by elastic movement, as clamped movement has already set `next` to `held`.
        // A positive product means that the speed points away from the range; a speed back towards
        // it is kept.
        if (held.x != next.x || held.y != next.y) {
            // Still outside: no further glide outwards.
            if ((next.x - held.x) * velocity_.x > 0.0f) velocity_.x = 0.0f;
            if ((next.y - held.y) * velocity_.y > 0.0f) velocity_.y = 0.0f;
        }
    }
    // Content at rest is not written, so listeners are not called every frame.
    if (next.x != p.x || next.y != p.y) SetContentPosition(next);
}

// The record is updated before the listeners run, so LateUpdate does not report the same move
// again.
void ScrollRect::Moved() {
    Vector2 now = contentPosition();
    lastPosition_ = now;
    lastSize_ = ContentSize();
    lastKnown_ = true;
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::LateUpdate() {
    if (!content()) return;
    Vector2 now = contentPosition();
    // The first sight of a content is a starting point, not a change.
    if (!lastKnown_) {
        lastPosition_ = now;
        lastSize_ = ContentSize();
        lastKnown_ = true;
    }
    const Vector2 size = ContentSize();
    if (now.x != lastPosition_.x || now.y != lastPosition_.y || size.x != lastSize_.x || size.y != lastSize_.y) {
        Moved();
    }
    // Runs after the comparison; a move made by the glide reports itself through
    // SetContentPosition.
    Glide(Time::unscaledDeltaTime());
}

void ScrollRect::LoadFields(const nlohmann::json& fields) {
    Selectable::LoadFields(fields);
    UIFields::Read(fields, "content", contentPath_);
    UIFields::Read(fields, "viewport", viewportPath_);
    // Transforms found by the earlier paths are dropped, or Resolve would go on returning them
    // while they live.
    contentFound_.reset();
    viewportFound_.reset();
    UIFields::Read(fields, "horizontal", horizontal_);
    UIFields::Read(fields, "vertical", vertical_);
    auto m = static_cast<std::int32_t>(movementType_);
    UIFields::Read(fields, "movementType", m, 0, 2);
    movementType_ = static_cast<MovementType>(m);
    UIFields::Read(fields, "inertia", inertia_);
    float rate = decelerationRate_;
    UIFields::Read(fields, "decelerationRate", rate);
    // Goes through the setter to be held to 0..1, with NaN refused.
    SetDecelerationRate(rate);
}

// The transforms found by path need no remapping: the copy constructor leaves them empty, so the
// copy searches below its own object.
void ScrollRect::OnCloned(const CloneContext& context) {
    context.Remap(content_);
    context.Remap(viewport_);
}

}  // namespace engine
