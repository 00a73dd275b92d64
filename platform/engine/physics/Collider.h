#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/physics/ColliderShape.h"

namespace engine {

class PhysicsWorld;

// A shape of the scene's collision world on a scene object. It is in its scene's world exactly
// while it is enabled on an active object (from OnEnable to OnDisable, so destroying it or its
// object takes it out at once); the world follows the object's placement and scale before every
// query. A trigger is found by queries that ask for triggers but never stops a character controller.
// Main thread only.
class Collider : public Component {
public:
    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value) { isTrigger_ = value; }

    // The world the collider is in now; none while it is not.
    PhysicsWorld* attachedWorld() const { return world_.get(); }

    // The shape in the collider's own space; the world asks for it when the collider says it changed.
    virtual ColliderShape Describe() const = 0;

    void LoadFields(const nlohmann::json& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

    // A property of the shape changed: the world rebuilds it before the next query.
    void ShapeChanged();
    // Refuses a non-finite value with one log line; true when `v` may be used.
    bool Accept(float v, const char* what) const;
    bool Accept(const Vector3& v, const char* what) const;

    std::shared_ptr<PhysicsWorld> world_;

private:
    friend class PhysicsWorld;

    bool isTrigger_ = false;
    void* entry_ = nullptr;  // the world's record of this collider
};

// An oriented box: `center` and full `size` in the object's space.
class BoxCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& v);
    Vector3 size() const { return size_; }
    // Negative components are taken as their magnitude.
    void SetSize(const Vector3& v);

    ColliderShape Describe() const override;
    void LoadFields(const nlohmann::json& fields) override;

private:
    Vector3 center_;
    Vector3 size_{1.0f, 1.0f, 1.0f};
};

// A sphere; the object's largest scale component scales the radius.
class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& v);
    float radius() const { return radius_; }
    void SetRadius(float r);

    ColliderShape Describe() const override;
    void LoadFields(const nlohmann::json& fields) override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

// A capsule along the object's y axis: `height` end to end (at least twice the radius).
class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& v);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);

    ColliderShape Describe() const override;
    void LoadFields(const nlohmann::json& fields) override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

// A triangle mesh (static geometry); without a mesh it collides with nothing.
class MeshCollider : public Collider {
public:
    const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh);

    ColliderShape Describe() const override;

private:
    std::shared_ptr<const CollisionMesh> mesh_;
};

}  // namespace engine
