#include "platform/engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "nlohmann/json.hpp"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/ui/UIFields.h"
#include "platform/runtime/Exceptions.h"

namespace engine {
namespace {

constexpr int kSlideIterations = 4;
// Heights within this of a limit count as at it.
constexpr float kHeightTolerance = 1e-3f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void ReadFloat(const nlohmann::json& fields, const char* key, float& out) {
    if (fields.find(key) != fields.end()) UIFields::Read(fields, key, out);
}

}  // namespace

CharacterController::CharacterController() = default;

CharacterController::CharacterController(const CharacterController& other)
    : Collider(other),
      center_(other.center_),
      radius_(other.radius_),
      height_(other.height_),
      slopeLimit_(other.slopeLimit_),
      stepOffset_(other.stepOffset_),
      skinWidth_(other.skinWidth_),
      minMoveDistance_(other.minMoveDistance_) {}

ColliderShape CharacterController::Describe() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.upright = true;
    return s;
}

void CharacterController::SetCenter(const Vector3& v) {
    if (!Accept(v, "centre")) return;
    center_ = v;
    ShapeChanged();
}

void CharacterController::SetRadius(float r) {
    if (!Accept(r, "radius")) return;
    radius_ = std::fabs(r);
    ShapeChanged();
}

void CharacterController::SetHeight(float h) {
    if (!Accept(h, "height")) return;
    height_ = std::fabs(h);
    ShapeChanged();
}

void CharacterController::SetSlopeLimit(float degrees) {
    if (Accept(degrees, "slope limit")) slopeLimit_ = std::clamp(degrees, 0.0f, 180.0f);
}

void CharacterController::SetStepOffset(float v) {
    if (Accept(v, "step offset")) stepOffset_ = std::max(0.0f, v);
}

void CharacterController::SetSkinWidth(float v) {
    if (Accept(v, "skin width")) skinWidth_ = std::max(0.0001f, v);
}

void CharacterController::SetMinMoveDistance(float v) {
    if (Accept(v, "minimum move distance")) minMoveDistance_ = std::max(0.0f, v);
}

void CharacterController::LoadFields(const nlohmann::json& fields) {
    Collider::LoadFields(fields);
    if (!fields.is_object()) return;
    float f = radius_;
    ReadFloat(fields, "radius", f);
    SetRadius(f);
    f = height_;
    ReadFloat(fields, "height", f);
    SetHeight(f);
    f = slopeLimit_;
    ReadFloat(fields, "slopeLimit", f);
    SetSlopeLimit(f);
    f = stepOffset_;
    ReadFloat(fields, "stepOffset", f);
    SetStepOffset(f);
    f = skinWidth_;
    ReadFloat(fields, "skinWidth", f);
    SetSkinWidth(f);
    if (auto it = fields.find("center"); it != fields.end()) {
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number()) {
            throw platform::FormatException("field center is not three numbers");
        }
        SetCenter(Vector3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()));
    }
}

// Only a contact that faces the capsule's bottom sphere no steeper than the slope limit holds it
// up. One off to its side (an edge its foot overhangs, a step's face it was pushed or placed
// against) does not: the ground there is what lies under the sphere's centre, found by a ray down
// by `reach` on every layer as the sweeps are, or (with nothing there) the height its foot would
// rest at.
float CharacterController::GroundUnder(PhysicsWorld& world, const Vector3& point, const Vector3& normal,
                                       const Vector3& sphereCentre, float r, float reach, float walkable) const {
    if (normal.y >= walkable) return point.y;
    RaycastHit under;
    const float ground = world.Raycast(Ray(sphereCentre, Vector3::down()), under, r + reach, -1, QueryTriggerInteraction::Ignore)
                             ? under.point.y
                             : sphereCentre.y - r - skinWidth_;
    return std::min(point.y, ground);
}

void CharacterController::RunPass(PhysicsWorld& world, float step, const Vector3& start, const Vector3& across, float rise,
                                  float drop, float r, float h, float walkable, float highest, bool snapDown,
                                  Pass& out) const {
    static_assert(kMaxMet == kSlideIterations + 2, "one contact up, one per slide, one down");
    const float skin = skinWidth_;
    out.count = 0;
    out.flags = CollisionNone;
    out.landed = false;
    Vector3 pos = start;
    auto sweep = [&](const Vector3& to) { return world.SweepCapsule(*this, r, h, pos, to); };
    auto meet = [&](const PhysicsWorld::SweepResult& hit, const Vector3& direction, float length) {
        if (out.count < kMaxMet) out.met[out.count++] = {hit.collider, hit.point, hit.normal, direction, length};
    };
    const bool walking = across.sqrMagnitude() > 1e-12f;

    // Up.
    float risen = 0.0f;
    const float up = rise + (walking ? step : 0.0f);
    if (up > 0.0f) {
        auto hit = sweep(pos + Vector3(0.0f, up + skin, 0.0f));
        risen = hit.hit ? std::clamp(hit.distance - skin, 0.0f, up) : up;
        if (hit.hit && risen < rise) {
            out.flags |= CollisionAbove;
            meet(hit, Vector3::up(), risen);
        }
        pos.y += risen;
    }
    const float stepRisen = std::max(0.0f, risen - rise);

    // Across, sliding along what it meets; walls (steeper than the slope limit, or an edge higher
    // than a step) are met upright, so that sliding along them never lifts the controller.
    Vector3 remaining = across;
    const Vector3 wanted = across;
    for (int i = 0; i < kSlideIterations && remaining.sqrMagnitude() > 1e-12f; ++i) {
        const float length = remaining.magnitude();
        const Vector3 dir = remaining / length;
        // Swept a skin further, so that it stops a skin short of what it meets.
        auto hit = sweep(pos + dir * (length + skin));
        if (!hit.hit || hit.distance - skin >= length) {
            pos += remaining;
            break;
        }
        const float travel = std::max(0.0f, hit.distance - skin);
        pos += dir * travel;
        out.flags |= CollisionSides;
        meet(hit, dir, travel);
        Vector3 n = hit.normal;
        const bool edge = Vector3::Dot(hit.normal, hit.surfaceNormal) < 0.999f;
        if (n.y < walkable || (edge && hit.point.y > highest)) {
            n = Vector3(n.x, 0.0f, n.z).normalized();
            if (n.sqrMagnitude() == 0.0f) break;
        }
        Vector3 rest = dir * (length - travel);
        rest = rest - n * Vector3::Dot(rest, n);
        if (Vector3::Dot(rest, wanted) <= 0.0f) break;
        remaining = rest;
    }

    // Down.
    const float down = stepRisen + drop;
    const float snap = snapDown ? stepOffset_ : 0.0f;
    if (down + snap > 0.0f) {
        auto hit = sweep(pos - Vector3(0.0f, down + snap + skin, 0.0f));
        if (hit.hit && hit.distance - skin <= down + snap) {
            const float fall = std::max(0.0f, hit.distance - skin);
            pos.y -= fall;
            if (hit.normal.y > 0.0f) out.flags |= CollisionBelow;
            meet(hit, Vector3::down(), fall);
            out.landed = true;
            out.groundPoint = hit.point;
            out.groundSurface = hit.surfaceNormal;
            out.groundY = GroundUnder(world, hit.point, hit.normal, pos - Vector3(0.0f, h * 0.5f - r, 0.0f), r, stepOffset_ + 2.0f * skin, walkable);
        } else {
            pos.y -= down;
        }
    }
    out.pos = pos;
}

// The move in three passes, each a capsule sweep: up by the step offset (and any upward motion),
// across with sliding, then down by what the first pass rose plus any downward motion, and by
// one more step offset while grounded, so that the controller follows the ground down. A move
// that the step offset lifted onto ground higher than the step offset above the ground under the
// capsule, or up onto ground steeper than the slope limit, is made again without it: so neither a
// higher step nor a steeper slope is climbed, at any speed and whatever moved the capsule last.
int CharacterController::Move(const Vector3& motion) {
    if (!Finite(motion)) {
        Debug::LogWarning("physics: a non-finite move of the controller of " +
                          (gameObject() ? gameObject()->GetName() : std::string("(no object)")) + " is refused");
        return CollisionNone;
    }
    if (!isActiveAndEnabled() || !world_) return CollisionNone;
    if (motion.sqrMagnitude() < minMoveDistance_ * minMoveDistance_) return CollisionNone;
    auto go = gameObject();
    auto t = transform();
    if (!go || !t) return CollisionNone;
    auto world = world_;  // a hit callback may take the controller out of its world
    world->SyncTransforms();

    const Vector3 lossy = t->lossyScale();
    const Vector3 scale(std::fabs(lossy.x), std::fabs(lossy.y), std::fabs(lossy.z));
    const float r = radius_ * std::max(scale.x, scale.z);
    const float h = std::max(height_ * scale.y, 2.0f * r);
    const Vector3 origin = t->position();
    const Vector3 start = origin + Vector3::Scale(center_, scale);
    if (!Finite(start) || !std::isfinite(r) || !std::isfinite(h)) return CollisionNone;
    const float step = stepOffset_;
    const float walkable = std::cos(slopeLimit_ * kDegToRad);
    const bool wasGrounded = isGrounded();

    const Vector3 across(motion.x, 0.0f, motion.z);
    const float rise = std::max(motion.y, 0.0f);
    const float drop = std::max(-motion.y, 0.0f);
    const bool walking = across.sqrMagnitude() > 1e-12f;
    // The limits are kept from the ground under the capsule: the ground the last move stood it on
    // while nothing has moved it since, else the ground a short sweep down finds now (whatever
    // placed it there: a hand, a moving parent, a fall), else the ground its bottom would rest on.
    // Nothing met higher than a step offset (and any upward motion) above that ground is stood on.
    // Only what holds the capsule up counts as that ground (see GroundUnder).
    float groundY = 0.0f;
    if (wasGrounded && stoodOn_ && origin == stoodAt_) {
        groundY = groundY_;
    } else {
        const float reach = step + 2.0f * skinWidth_;
        const auto below = world->SweepCapsule(*this, r, h, start, start - Vector3(0.0f, reach, 0.0f));
        groundY = below.hit ? GroundUnder(*world, below.point, below.normal, start - Vector3(0.0f, h * 0.5f - r, 0.0f), r, reach, walkable)
                            : start.y - h * 0.5f - skinWidth_;
    }
    const float highest = groundY + step + rise + kHeightTolerance;
    Pass pass;
    RunPass(*world, walking ? step : 0.0f, start, across, rise, drop, r, h, walkable, highest, wasGrounded && motion.y <= 0.0f,
            pass);
    if (walking && step > 0.0f && pass.landed &&
        (pass.groundPoint.y > highest ||
         (pass.groundSurface.y < walkable && pass.pos.y - start.y > rise + kHeightTolerance))) {
        RunPass(*world, 0.0f, start, across, rise, drop, r, h, walkable, highest, wasGrounded && motion.y <= 0.0f, pass);
    }
    const Vector3 pos = pass.pos;
    const int flags = pass.flags;

    // The object follows the capsule (the world re-places it, and only it, at the next query).
    const Vector3 delta = pos - start;
    if (delta.sqrMagnitude() > 0.0f) t->SetPosition(origin + delta);
    flags_ = flags;
    stoodOn_ = pass.landed;
    if (pass.landed) {
        groundY_ = pass.groundY;
        stoodAt_ = t->position();
    }

    if (!onHit_ || pass.count == 0) return flags;
    // Everything met is alive now; the callbacks may destroy any of it (or this controller).
    auto self = std::static_pointer_cast<CharacterController>(shared_from_this());
    std::vector<ControllerColliderHit> hits;
    hits.reserve(pass.count);
    for (std::size_t i = 0; i < pass.count; ++i) {
        const Met& m = pass.met[i];
        // A collider met twice in one move (a mesh on two faces, a box up and across) is reported
        // once, where it was first met.
        bool seen = false;
        for (const auto& h : hits) seen = seen || h.collider.get() == m.collider;
        if (seen) continue;
        ControllerColliderHit hit;
        hit.controller = self;
        hit.collider = std::static_pointer_cast<Collider>(m.collider->shared_from_this());
        hit.point = m.point;
        hit.normal = m.normal;
        hit.moveDirection = m.direction;
        hit.moveLength = m.length;
        hits.push_back(std::move(hit));
    }
    auto callback = onHit_;
    for (const auto& hit : hits) {
        if (!IsAlive()) break;
        if (!hit.collider->IsAlive()) continue;
        callback(hit);
    }
    return flags;
}

}  // namespace engine
