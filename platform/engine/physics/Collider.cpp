/*
 * Holds the settings of box, sphere, capsule and mesh colliders and ties an enabled collider to
 * its scene's PhysicsWorld. Shape setters store a value and call ShapeChanged, which only marks
 * the collider's entry; the world calls Describe at its next sync and rebuilds if the result
 * differs. LoadFields sends template shape values through the same setters, so both routes obey
 * the same checks. The link is world_, set in OnEnable and cleared in OnDisable; while it is
 * empty, setters just store.
 */
#include "platform/engine/physics/Collider.h"

#include <cmath>

#include "nlohmann/json.hpp"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/physics/CollisionMesh.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/ui/UIFields.h"
#include "platform/runtime/Exceptions.h"

namespace engine {
namespace {

// [x, y, z] of a template field; absent leaves `out`, anything else is a format error.
bool ReadVector3(const nlohmann::json& fields, const char* key, Vector3& out) {
    auto it = fields.find(key);
    if (it == fields.end()) return false;
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number()) {
        throw platform::FormatException(std::string("field ") + key + " is not three numbers");
    }
    out = Vector3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
    return true;
}

bool ReadFloat(const nlohmann::json& fields, const char* key, float& out) {
    if (fields.find(key) == fields.end()) return false;
    // True means the key is present, so the caller runs its setter; a missing key keeps the
    // member's current value.
    UIFields::Read(fields, key, out);
    return true;
}

}  // namespace

Collider::Collider() { ExcludeFromFramePasses(); }

// A copy starts outside every world; it joins one when it is enabled in a scene.
Collider::Collider(const Collider& other) : Component(other), isTrigger_(other.isTrigger_) { ExcludeFromFramePasses(); }

Collider::~Collider() {
    // The world's entry holds a raw pointer to this collider, so it must go before the memory
    // does; after OnDisable world_ is empty and nothing remains to do.
    if (world_) world_->Remove(*this);
}

void Collider::OnEnable() {
    auto go = gameObject();
    auto scene = go ? go->scene() : nullptr;
    if (!scene) return;
    world_ = scene->physicsWorld();
    world_->Add(*this);
}

void Collider::OnDisable() {
    if (!world_) return;
    // Remove comes before reset, because this may be the last reference keeping the world alive.
    world_->Remove(*this);
    world_.reset();
}

void Collider::ShapeChanged() {
    if (world_) world_->MarkDirty(*this);
}

bool Collider::Accept(float v, const char* what) const {
    if (std::isfinite(v)) return true;
    Debug::LogWarning(std::string("physics: a non-finite ") + what + " for the collider of " +
                      (gameObject() ? gameObject()->GetName() : std::string("(no object)")) + " is refused");
    return false;
}

bool Collider::Accept(const Vector3& v, const char* what) const {
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
    // Passing NaN makes the float overload log and return false, so a vector with several bad
    // components gives one log line.
    return Accept(std::nanf(""), what);
}

void Collider::LoadFields(const nlohmann::json& fields) {
    if (!fields.is_object()) return;
    // Written without ShapeChanged: queries read the flag from the collider each time, so no shape
    // needs rebuilding.
    if (fields.find("isTrigger") != fields.end()) UIFields::Read(fields, "isTrigger", isTrigger_);
}

void BoxCollider::SetCenter(const Vector3& v) {
    if (!Accept(v, "centre")) return;
    center_ = v;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& v) {
    if (!Accept(v, "size")) return;
    // (-2, 1, 3) is stored as (2, 1, 3), which at scale one the world turns into half extents of
    // 1, 0.5 and 1.5.
    size_ = Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
    ShapeChanged();
}

ColliderShape BoxCollider::Describe() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}

void BoxCollider::LoadFields(const nlohmann::json& fields) {
    Collider::LoadFields(fields);
    if (!fields.is_object()) return;
    Vector3 v;
    if (ReadVector3(fields, "center", v)) SetCenter(v);
    if (ReadVector3(fields, "size", v)) SetSize(v);
}

void SphereCollider::SetCenter(const Vector3& v) {
    if (!Accept(v, "centre")) return;
    center_ = v;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    if (!Accept(r, "radius")) return;
    radius_ = std::fabs(r);
    ShapeChanged();
}

ColliderShape SphereCollider::Describe() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}

void SphereCollider::LoadFields(const nlohmann::json& fields) {
    Collider::LoadFields(fields);
    if (!fields.is_object()) return;
    Vector3 v;
    float f = 0;
    if (ReadVector3(fields, "center", v)) SetCenter(v);
    if (ReadFloat(fields, "radius", f)) SetRadius(f);
}

void CapsuleCollider::SetCenter(const Vector3& v) {
    if (!Accept(v, "centre")) return;
    center_ = v;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    if (!Accept(r, "radius")) return;
    radius_ = std::fabs(r);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    if (!Accept(h, "height")) return;
    height_ = std::fabs(h);
    ShapeChanged();
}

ColliderShape CapsuleCollider::Describe() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center_;
    s.radius = radius_;
    // The height goes out as set, even below twice the radius; the world raises it. Radius 0.5 and
    // height 0.4 at scale one give max(0.4, 1.0) = 1.0, a capsule with no straight part.
    s.height = height_;
    return s;
}

void CapsuleCollider::LoadFields(const nlohmann::json& fields) {
    Collider::LoadFields(fields);
    if (!fields.is_object()) return;
    Vector3 v;
    float f = 0;
    if (ReadVector3(fields, "center", v)) SetCenter(v);
    if (ReadFloat(fields, "radius", f)) SetRadius(f);
    if (ReadFloat(fields, "height", f)) SetHeight(f);
}

void MeshCollider::SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh) {
    // A null mesh is accepted: at the next sync the world finds no source for the shape and takes
    // the body out.
    mesh_ = std::move(mesh);
    ShapeChanged();
}

ColliderShape MeshCollider::Describe() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.mesh = mesh_;
    return s;
}

}  // namespace engine
