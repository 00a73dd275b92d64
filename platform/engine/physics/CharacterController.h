#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/physics/Collider.h"

namespace engine {

class CharacterController;

// Which sides of the controller touched something during the last Move (bits).
enum CollisionFlags : int { CollisionNone = 0, CollisionSides = 1, CollisionAbove = 2, CollisionBelow = 4 };

// One collider a Move ran into.
struct ControllerColliderHit {
    std::shared_ptr<CharacterController> controller;
    std::shared_ptr<Collider> collider;
    Vector3 point;
    Vector3 normal;
    Vector3 moveDirection;  // of the motion that met it
    float moveLength = 0.0f;  // how far that motion went before it
};

// An upright capsule that moves by Move(motion) with collisions: it stops at colliders and slides
// along them, climbs steps up to stepOffset and slopes up to slopeLimit (never a higher step or a
// steeper slope, at any speed), and follows the ground (a terrain, a mesh, a box) down by up to
// stepOffset while it stays grounded. It keeps skinWidth away from what it touches. Triggers never stop it. It is itself a collider (other controllers and
// queries meet it); the object's rotation does not turn it, the object's scale sizes it (the radius
// by the larger of x and z, the height by y). Main thread only.
class CharacterController : public Collider {
public:
    CharacterController();
    // A copy takes the settings, neither the contacts nor the hit callback.
    CharacterController(const CharacterController& other);

    // Moves by `motion` (world units), the object following the capsule; returns the flags of the
    // move. Does nothing for a motion shorter than minMoveDistance, for a controller that is not
    // enabled on an active object, or (with one log line) for a non-finite motion. The hit
    // callback runs after the move for each collider met, and may destroy anything.
    int Move(const Vector3& motion);

    bool isGrounded() const { return (flags_ & CollisionBelow) != 0; }
    int collisionFlags() const { return flags_; }

    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& v);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    // Degrees; surfaces steeper than this are walls.
    float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees);
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float v);
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float v);
    float minMoveDistance() const { return minMoveDistance_; }
    void SetMinMoveDistance(float v);

    // Called once for each collider the latest Move met, in the order met. Replacing the callback
    // from inside it takes effect with the next Move.
    void SetHitCallback(std::function<void(const ControllerColliderHit&)> callback) { onHit_ = std::move(callback); }

    ColliderShape Describe() const override;
    void LoadFields(const nlohmann::json& fields) override;

private:
    // What one Move met, in order.
    struct Met {
        Collider* collider;
        Vector3 point, normal, direction;
        float length;
    };
    // At most one contact up, one per slide and one down.
    static constexpr std::size_t kMaxMet = 6;
    // One try of a move: where the capsule ends and what it met; `landed` when the last pass
    // stood it on something, at `groundPoint`, whose surface faces `groundSurface`; `groundY` is
    // the height of the ground that contact stands it on.
    struct Pass {
        Vector3 pos;
        int flags = CollisionNone;
        Met met[kMaxMet];
        std::size_t count = 0;
        bool landed = false;
        Vector3 groundPoint;
        Vector3 groundSurface;
        float groundY = 0.0f;
    };
    // The height of the ground that a contact of the bottom sphere (its centre `sphereCentre`) at
    // `point`, facing it along `normal`, stands the capsule on.
    float GroundUnder(PhysicsWorld& world, const Vector3& point, const Vector3& normal, const Vector3& sphereCentre, float r,
                      float reach, float walkable) const;
    // The three sweeps of a move from the capsule's centre `start`, lifted by `step` first.
    void RunPass(PhysicsWorld& world, float step, const Vector3& start, const Vector3& across, float rise, float drop,
                 float r, float h, float walkable, float highest, bool snapDown, Pass& out) const;

    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float slopeLimit_ = 45.0f;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.08f;
    float minMoveDistance_ = 0.001f;
    int flags_ = CollisionNone;
    // Where the last move stood the controller: the height of the ground met, and the object's
    // position then.
    bool stoodOn_ = false;
    float groundY_ = 0.0f;
    Vector3 stoodAt_;
    std::function<void(const ControllerColliderHit&)> onHit_;
};

}  // namespace engine
