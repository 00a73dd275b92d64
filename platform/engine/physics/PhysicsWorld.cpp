#include "platform/engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/CollisionMesh.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/terrain/TerrainData.h"

namespace engine {
namespace {

btVector3 MinV(btVector3 a, const btVector3& b) {
    a.setMin(b);
    return a;
}
btVector3 MaxV(btVector3 a, const btVector3& b) {
    a.setMax(b);
    return a;
}

btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }

bool Finite(float v) { return std::isfinite(v); }
bool Finite(const Vector3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
bool Finite(const Quaternion& q) { return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w); }

Vector3 Abs(const Vector3& v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

// The library's tree over a collision mesh, shared by every collider of that mesh.
struct MeshTree {
    btTriangleIndexVertexArray array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

}  // namespace

// One collider of the world. The raw pointers stay valid while the entry exists: a collider leaves
// the world in OnDisable, which runs before its object or itself is gone.
struct PhysicsWorld::Entry {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    std::size_t index = 0;
    btCollisionObject body;
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<void> keep;  // the mesh tree or height map the shape reads
    ColliderShape desc;          // as the collider last described itself
    // The shape as built: its kind and world sizes, to tell when it must be built again.
    ColliderShape::Kind builtKind = ColliderShape::Kind::None;
    Vector3 builtSize;
    Vector3 builtScale;
    const void* builtSource = nullptr;
    Vector3 placedAt;      // the pose last given to the library
    Quaternion placedRot;
    bool describe = true;  // ask the collider for its shape again
    bool dirty = true;     // placement to catch up with
    bool inWorld = false;
    bool refused = false;  // not finite; logged once
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btNullPairCache pairs;  // the world answers queries only; it never keeps overlapping pairs
    btDbvtBroadphase broadphase{&pairs};
    btCollisionWorld world{&dispatcher, &broadphase, &config};

    std::vector<std::unique_ptr<Entry>> entries;
    std::unordered_multimap<const GameObject*, Entry*> byObject;
    std::vector<btCollisionObject*> candidates;  // of the latest sweep, kept for its memory
    std::vector<const GameObject*> tree;         // of the latest own move, kept for its memory
    std::uint64_t syncedCount = ~std::uint64_t{0};
    std::uint64_t syncedHierarchy = ~std::uint64_t{0};
    bool anyDirty = false;

    static bool Takes(const btCollisionObject* body, int layerMask, bool triggers);
    static const Entry& EntryOf(const btCollisionObject* body) {
        return *static_cast<const Entry*>(body->getUserPointer());
    }

    struct RayFilter : btCollisionWorld::ClosestRayResultCallback {
        RayFilter(const btVector3& from, const btVector3& to, int mask_, bool triggers_)
            : ClosestRayResultCallback(from, to), mask(mask_), triggers(triggers_) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return Takes(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
        }
        int mask;
        bool triggers;
    };

    // Every collider the query object touches, once each.
    struct OverlapFilter : btCollisionWorld::ContactResultCallback {
        OverlapFilter(int mask_, bool triggers_) : mask(mask_), triggers(triggers_) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return Takes(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override {
            if (cp.getDistance() > 1e-5f) return 0;
            const btCollisionObject* other = b->getCollisionObject();
            if (other == query) other = a->getCollisionObject();
            const Entry* e = &EntryOf(other);
            if (std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
            return 0;
        }
        const btCollisionObject* query = nullptr;
        std::vector<const Entry*> found;
        int mask;
        bool triggers;
    };

};

bool PhysicsWorld::Impl::Takes(const btCollisionObject* body, int layerMask, bool triggers) {
    const Entry& e = EntryOf(body);
    if (e.collider->isTrigger() && !triggers) return false;
    const int layer = e.object->layer();
    if (layer < 0 || layer > 31) return false;
    return (static_cast<std::uint32_t>(layerMask) & (std::uint32_t{1} << layer)) != 0;
}

namespace {

bool HitsTriggers(QueryTriggerInteraction q) {
    switch (q) {
        case QueryTriggerInteraction::Ignore: return false;
        case QueryTriggerInteraction::Collide: return true;
        case QueryTriggerInteraction::UseGlobal: break;
    }
    return Physics::queriesHitTriggers();
}

}  // namespace

PhysicsWorld::PhysicsWorld(std::string sceneName) : sceneName_(std::move(sceneName)), impl_(std::make_unique<Impl>()) {
    // Pairs are never kept, so a moved collider need not look for new ones.
    impl_->broadphase.m_deferedcollide = true;
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders hold the world while they are in it, so none is left here; stay safe regardless.
    for (auto& e : impl_->entries) {
        if (e->inWorld) impl_->world.removeCollisionObject(&e->body);
        e->collider->world_.reset();
        e->collider->entry_ = nullptr;
    }
}

void* PhysicsWorld::nativeWorld() { return &impl_->world; }

int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->entries.size()); }

void PhysicsWorld::Add(Collider& c) {
    auto e = std::make_unique<Entry>();
    e->collider = &c;
    e->object = c.gameObject().get();
    e->index = impl_->entries.size();
    e->body.setUserPointer(e.get());
    c.entry_ = e.get();
    impl_->byObject.emplace(e->object, e.get());
    impl_->entries.push_back(std::move(e));
    // Placed at the next query: a copy's placement may still be written before then.
    impl_->anyDirty = true;
}

void PhysicsWorld::Remove(Collider& c) {
    auto* e = static_cast<Entry*>(c.entry_);
    if (!e) return;
    if (e->inWorld) impl_->world.removeCollisionObject(&e->body);
    auto range = impl_->byObject.equal_range(e->object);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == e) {
            impl_->byObject.erase(it);
            break;
        }
    }
    const std::size_t i = e->index;
    c.entry_ = nullptr;
    auto& list = impl_->entries;
    if (i + 1 != list.size()) {
        list[i] = std::move(list.back());
        list[i]->index = i;
    }
    list.pop_back();
}

void PhysicsWorld::MarkDirty(Collider& c) {
    auto* e = static_cast<Entry*>(c.entry_);
    if (!e) return;
    e->describe = true;
    e->dirty = true;
    impl_->anyDirty = true;
}

namespace {

// The built shape for a description at a world scale; `size` records what decides it.
struct Built {
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<void> keep;
    Vector3 size;
    bool ok = true;
};

std::shared_ptr<MeshTree> TreeOf(const CollisionMesh& mesh, std::shared_ptr<void>& cache) {
    if (cache) return std::static_pointer_cast<MeshTree>(cache);
    auto tree = std::make_shared<MeshTree>();
    btIndexedMesh part;
    part.m_numTriangles = mesh.triangleCount();
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh.indices().data());
    part.m_triangleIndexStride = 3 * static_cast<int>(sizeof(std::int32_t));
    part.m_numVertices = static_cast<int>(mesh.vertices().size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh.vertices().data());
    part.m_vertexStride = static_cast<int>(sizeof(Vector3));
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    tree->array.addIndexedMesh(part, PHY_INTEGER);
    tree->shape = std::make_unique<btBvhTriangleMeshShape>(&tree->array, true);
    cache = tree;
    return tree;
}

}  // namespace

void PhysicsWorld::Place(Entry& e) {
    auto& im = *impl_;
    e.dirty = false;
    if (e.describe) {
        e.desc = e.collider->Describe();
        e.describe = false;
    }
    const auto& t = *e.object->transform();
    const ColliderShape& d = e.desc;
    const bool fixed = d.kind == ColliderShape::Kind::Heightfield;
    const Vector3 scale = fixed ? Vector3::one() : Abs(t.lossyScale());
    const Quaternion rot = (fixed || d.upright) ? Quaternion::identity() : t.rotation();
    const Vector3 origin = t.position();

    // The world sizes of the shape.
    Vector3 size;
    const void* source = nullptr;
    switch (d.kind) {
        case ColliderShape::Kind::Box: size = Vector3::Scale(Abs(d.size), scale) * 0.5f; break;
        case ColliderShape::Kind::Sphere: size.x = d.radius * std::max({scale.x, scale.y, scale.z}); break;
        case ColliderShape::Kind::Capsule:
            size.x = d.radius * std::max(scale.x, scale.z);
            size.y = std::max(d.height * scale.y, 2.0f * size.x);
            break;
        case ColliderShape::Kind::Mesh:
            source = d.mesh.get();
            if (d.mesh && d.mesh->triangleCount() == 0) source = nullptr;
            size = t.lossyScale();
            break;
        case ColliderShape::Kind::Heightfield: source = d.terrain.get(); break;
        case ColliderShape::Kind::None: break;
    }
    Vector3 offset = fixed ? Vector3::zero() : rot * Vector3::Scale(d.center, d.upright ? scale : t.lossyScale());
    if (fixed && d.terrain) {
        const TerrainData& td = *d.terrain;
        offset = Vector3(td.size().x * 0.5f, (td.minHeight() + td.maxHeight()) * 0.5f, td.size().z * 0.5f);
    }
    const Vector3 at = origin + offset;
    const bool none = d.kind == ColliderShape::Kind::None ||
                      ((d.kind == ColliderShape::Kind::Mesh || d.kind == ColliderShape::Kind::Heightfield) && !source);
    const bool finite = Finite(at) && Finite(rot) && Finite(size) && Finite(origin);
    if (none || !finite) {
        if (e.inWorld) {
            im.world.removeCollisionObject(&e.body);
            e.inWorld = false;
        }
        if (!none && !e.refused) {
            Debug::LogWarning("physics: collider " + e.object->GetName() + " is out of the world: its placement or size is not finite");
        }
        e.refused = !none;
        return;
    }
    e.refused = false;

    if (!e.shape || e.builtKind != d.kind || !(e.builtSize == size) || e.builtSource != source ||
        (d.kind == ColliderShape::Kind::Mesh && !(e.builtScale == size))) {
        if (e.inWorld) {
            im.world.removeCollisionObject(&e.body);
            e.inWorld = false;
        }
        std::unique_ptr<btCollisionShape> shape;
        std::shared_ptr<void> keep;
        switch (d.kind) {
            case ColliderShape::Kind::Box: {
                auto box = std::make_unique<btBoxShape>(ToBt(size));
                const float smallest = std::min({size.x, size.y, size.z});
                box->setMargin(std::min(0.04f, smallest * 0.5f));
                shape = std::move(box);
                break;
            }
            case ColliderShape::Kind::Sphere: shape = std::make_unique<btSphereShape>(size.x); break;
            case ColliderShape::Kind::Capsule:
                shape = std::make_unique<btCapsuleShape>(size.x, size.y - 2.0f * size.x);
                break;
            case ColliderShape::Kind::Mesh: {
                auto tree = TreeOf(*d.mesh, d.mesh->tree_);
                shape = std::make_unique<btScaledBvhTriangleMeshShape>(tree->shape.get(), ToBt(size));
                keep = tree;
                break;
            }
            case ColliderShape::Kind::Heightfield: {
                const TerrainData& td = *d.terrain;
                auto field = std::make_unique<btHeightfieldTerrainShape>(
                    td.resolutionX(), td.resolutionZ(), td.heights().data(), td.minHeight(), td.maxHeight(), 1, false);
                field->setLocalScaling(btVector3(td.spacingX(), 1.0f, td.spacingZ()));
                shape = std::move(field);
                keep = std::const_pointer_cast<TerrainData>(d.terrain);
                break;
            }
            case ColliderShape::Kind::None: break;
        }
        e.body.setCollisionShape(shape.get());
        e.shape = std::move(shape);
        e.keep = std::move(keep);
        e.builtKind = d.kind;
        e.builtSize = size;
        e.builtScale = size;
        e.builtSource = source;
    }
    const bool samePose = e.inWorld && e.placedAt.x == at.x && e.placedAt.y == at.y && e.placedAt.z == at.z &&
                          e.placedRot.x == rot.x && e.placedRot.y == rot.y && e.placedRot.z == rot.z &&
                          e.placedRot.w == rot.w;
    if (samePose) return;
    btTransform pose(btQuaternion(rot.x, rot.y, rot.z, rot.w), ToBt(at));
    if (rot.x == 0 && rot.y == 0 && rot.z == 0 && rot.w == 0) pose.setRotation(btQuaternion::getIdentity());
    e.body.setWorldTransform(pose);
    e.placedAt = at;
    e.placedRot = rot;
    if (!e.inWorld) {
        im.world.addCollisionObject(&e.body);
        e.inWorld = true;
    } else {
        im.world.updateSingleAabb(&e.body);
    }
}

void PhysicsWorld::SyncTransforms() {
    auto& im = *impl_;
    const std::uint64_t count = Transform::changeCount();
    const bool all = count != im.syncedCount;
    if (!all && !im.anyDirty) return;
    const bool hierarchy = Transform::hierarchyChangeCount() != im.syncedHierarchy;
    std::vector<Collider*> moved;  // colliders whose object went to another scene

    for (std::size_t i = 0; i < im.entries.size(); ++i) {
        Entry& e = *im.entries[i];
        if (!all && !e.dirty) continue;
        if (hierarchy) {
            auto scene = e.object->scene();
            if (scene && scene->physicsWorldIfMade().get() != this) {
                moved.push_back(e.collider);
                continue;
            }
        }
        Place(e);
    }
    im.syncedCount = count;
    im.syncedHierarchy = Transform::hierarchyChangeCount();
    im.anyDirty = false;
    for (Collider* c : moved) {
        Remove(*c);
        auto target = c->gameObject() ? c->gameObject()->scene() : nullptr;
        c->world_.reset();
        if (target) {
            c->world_ = target->physicsWorld();
            c->world_->Add(*c);
        }
    }
    if (!moved.empty()) im.anyDirty = true;
}

void PhysicsWorld::AfterOwnMove(const GameObject& moved, std::uint64_t countBefore) {
    auto& im = *impl_;
    if (countBefore != im.syncedCount || im.anyDirty) return;  // the next query catches up with all
    // Only the moved tree changed since the world was last in step.
    auto& stack = im.tree;
    stack.assign(1, &moved);
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        auto range = im.byObject.equal_range(go);
        for (auto it = range.first; it != range.second; ++it) Place(*it->second);
        const auto& t = *go->transform();
        for (int i = 0; i < t.childCount(); ++i) {
            if (auto child = t.GetChild(i)) {
                if (auto cgo = child->gameObject()) stack.push_back(cgo.get());
            }
        }
    }
    im.syncedCount = Transform::changeCount();
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    if (!Finite(ray.origin) || !Finite(ray.direction) || std::isnan(maxDistance)) {
        Debug::LogWarning("physics: a raycast with a non-finite ray or distance is refused");
        return false;
    }
    if (ray.direction.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return false;
    SyncTransforms();
    const float length = std::min(maxDistance, kMaxRayDistance);
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = ToBt(ray.origin + ray.direction * length);
    Impl::RayFilter cb(from, to, layerMask, HitsTriggers(triggers));
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    const Entry& e = Impl::EntryOf(cb.m_collisionObject);
    hit.point = FromBt(cb.m_hitPointWorld);
    btVector3 n = cb.m_hitNormalWorld;
    if (n.length2() > 0) n.normalize();
    hit.normal = FromBt(n);
    hit.distance = cb.m_closestHitFraction * length;
    hit.collider = std::static_pointer_cast<Collider>(e.collider->shared_from_this());
    return true;
}

std::vector<std::shared_ptr<Collider>> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                                    QueryTriggerInteraction triggers) {
    std::vector<std::shared_ptr<Collider>> out;
    if (!Finite(center) || !Finite(radius)) {
        Debug::LogWarning("physics: an overlap query with a non-finite centre or radius is refused");
        return out;
    }
    if (radius < 0.0f) return out;
    SyncTransforms();
    btSphereShape shape(radius);
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    Impl::OverlapFilter cb(layerMask, HitsTriggers(triggers));
    cb.query = &query;
    impl_->world.contactTest(&query, cb);
    out.reserve(cb.found.size());
    for (const Entry* e : cb.found) out.push_back(std::static_pointer_cast<Collider>(e->collider->shared_from_this()));
    return out;
}

std::vector<std::shared_ptr<Collider>> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                                 const Quaternion& orientation, int layerMask,
                                                                 QueryTriggerInteraction triggers) {
    std::vector<std::shared_ptr<Collider>> out;
    if (!Finite(center) || !Finite(halfExtents) || !Finite(orientation)) {
        Debug::LogWarning("physics: an overlap query with a non-finite box is refused");
        return out;
    }
    SyncTransforms();
    const Vector3 half = Abs(halfExtents);
    btBoxShape shape(ToBt(half));
    shape.setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    btCollisionObject query;
    query.setCollisionShape(&shape);
    btQuaternion q(orientation.x, orientation.y, orientation.z, orientation.w);
    if (q.length2() == 0) q = btQuaternion::getIdentity();
    q.normalize();
    query.setWorldTransform(btTransform(q, ToBt(center)));
    Impl::OverlapFilter cb(layerMask, HitsTriggers(triggers));
    cb.query = &query;
    impl_->world.contactTest(&query, cb);
    out.reserve(cb.found.size());
    for (const Entry* e : cb.found) out.push_back(std::static_pointer_cast<Collider>(e->collider->shared_from_this()));
    return out;
}

namespace {

// The first time in [0, limit] at which a sphere of radius r, its centre moving from p along the
// unit direction d, touches the triangle (a, b, c); the normal there faces the sphere. This is a ray
// against the triangle grown by r: its face moved out by r, its edges as cylinders, its corners as
// spheres. A sphere that starts touching or inside meets it at 0 only when moving closer.
bool SphereSweepTriangle(const btVector3& p, const btVector3& d, btScalar r, btScalar limit, const btVector3& a,
                         const btVector3& b, const btVector3& c, btScalar& t, btVector3& normal) {
    bool found = false;
    btScalar best = limit;
    auto take = [&](btScalar when, const btVector3& n) {
        if (when >= 0 && when <= best) {
            best = when;
            normal = n;
            found = true;
        }
    };
    btVector3 n = (b - a).cross(c - a);
    const btScalar n2 = n.length2();
    if (n2 <= btScalar(1e-20)) return false;  // degenerate
    n /= btSqrt(n2);
    if (n.dot(d) > 0) n = -n;
    const btScalar dn = n.dot(d);
    const btScalar s0 = (p - a).dot(n);
    auto inside = [&](const btVector3& q) {
        const btScalar e0 = (b - a).cross(q - a).dot(n), e1 = (c - b).cross(q - b).dot(n), e2 = (a - c).cross(q - c).dot(n);
        return (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
    };
    // Face.
    if (dn < 0) {
        const btScalar when = s0 >= r ? (s0 - r) / -dn : (s0 > -r ? btScalar(0) : btScalar(-1));
        if (when >= 0) {
            const btVector3 q = p + d * when - n * (s0 >= r ? r : s0);
            // No point of the triangle is met before its plane: the face's contact is the first.
            if (inside(q)) {
                take(when, n);
                if (found) t = best;
                return found;
            }
        }
    }
    // Edges: the ray against a cylinder of radius r round each edge.
    const btVector3* corners[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        const btVector3& e0 = *corners[i];
        const btVector3& e1 = *corners[(i + 1) % 3];
        const btVector3 axis = e1 - e0;
        const btScalar len2 = axis.length2();
        if (len2 <= btScalar(1e-20)) continue;
        const btVector3 m = p - e0;
        const btScalar md = m.dot(axis), dd = d.dot(axis);
        const btVector3 u = d - axis * (dd / len2);   // the direction across the axis
        const btVector3 v = m - axis * (md / len2);   // the start across the axis
        const btScalar qa = u.length2(), qb = 2 * u.dot(v), qc = v.length2() - r * r;
        if (qa <= btScalar(1e-20)) continue;  // moving along the edge
        const btScalar disc = qb * qb - 4 * qa * qc;
        if (disc < 0) continue;
        btScalar when = (-qb - btSqrt(disc)) / (2 * qa);
        if (qc <= 0) {
            if (qb >= 0) continue;  // touching and moving apart
            when = 0;
        }
        const btScalar along = (md + dd * when) / len2;
        if (along < 0 || along > 1) continue;
        const btVector3 centre = p + d * when;
        btVector3 out = centre - (e0 + axis * along);
        if (out.length2() <= btScalar(1e-20)) continue;
        take(when, out.normalized());
    }
    // Corners.
    for (const btVector3* v : corners) {
        const btVector3 m = p - *v;
        const btScalar qb = m.dot(d), qc = m.length2() - r * r;
        if (qc > 0 && qb > 0) continue;  // outside and moving away
        const btScalar disc = qb * qb - qc;
        if (disc < 0) continue;
        btScalar when = -qb - btSqrt(disc);
        if (qc <= 0) {
            if (qb >= 0) continue;
            when = 0;
        }
        const btVector3 out = p + d * when - *v;
        if (out.length2() <= btScalar(1e-20)) continue;
        take(when, out.normalized());
    }
    if (found) t = best;
    return found;
}

// The triangles of a mesh or heightfield that the swept capsule's box meets, each cast against as
// the library's own concave sweep does, but culled by its box first (in height too): a capsule
// walking a skin above the ground then casts against the few triangles under its feet only.
struct TriangleSweep : btTriangleCallback {
    const btConvexShape* shape = nullptr;
    btTransform from, to;  // in the concave shape's space
    btVector3 boxMin, boxMax;
    btVector3 direction{0, 0, 0};  // of the sweep, unit
    btScalar behind = 0;           // the shape's least extent along it at the start
    btScalar sphereRadius = 0;     // the shape is a sphere of this radius
    btScalar fraction = 1;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    bool hit = false;

    void processTriangle(btVector3* tri, int, int) override {
        const btVector3 lo = MinV(MinV(tri[0], tri[1]), tri[2]);
        const btVector3 hi = MaxV(MaxV(tri[0], tri[1]), tri[2]);
        if (lo.x() > boxMax.x() || lo.y() > boxMax.y() || lo.z() > boxMax.z() || hi.x() < boxMin.x() ||
            hi.y() < boxMin.y() || hi.z() < boxMin.z()) {
            return;
        }
        // Wholly behind the shape's trailing side: the sweep moves away from it.
        const btScalar ahead = btMax(btMax(tri[0].dot(direction), tri[1].dot(direction)), tri[2].dot(direction));
        if (ahead < behind) return;
        if (sphereRadius > 0) {
            // A sphere is swept exactly.
            const btVector3 start = from.getOrigin();
            const btVector3 path = to.getOrigin() - start;
            const btScalar length = path.length();
            btScalar when = 0;
            btVector3 n;
            if (SphereSweepTriangle(start, path / length, sphereRadius, fraction * length, tri[0], tri[1], tri[2], when, n) &&
                when / length < fraction) {
                fraction = when / length;
                normal = n;
                point = start + path * fraction - n * sphereRadius;
                hit = true;
            }
            return;
        }
        btTriangleShape triangle(tri[0], tri[1], tri[2]);
        triangle.setMargin(0);
        btVoronoiSimplexSolver simplex;
        btGjkConvexCast cast(shape, &triangle, &simplex);
        btConvexCast::CastResult result;
        result.m_fraction = fraction;
        const btTransform identity = btTransform::getIdentity();
        if (!cast.calcTimeOfImpact(from, to, identity, identity, result)) return;
        if (result.m_normal.length2() <= btScalar(0.0001) || !(result.m_fraction < fraction)) return;
        fraction = result.m_fraction;
        normal = result.m_normal.normalized();
        point = result.m_hitPoint;
        hit = true;
    }
};

}  // namespace

namespace {

// Whether the box lies wholly above the samples of the terrain under it (`centre`: where the
// field's middle is placed), so that a sweep inside it cannot meet the ground.
bool AboveTerrain(const TerrainData& td, const btVector3& centre, const btVector3& boxMin, const btVector3& boxMax) {
    const float cornerX = centre.x() - td.size().x * 0.5f;
    const float cornerZ = centre.z() - td.size().z * 0.5f;
    const float baseY = centre.y() - (td.minHeight() + td.maxHeight()) * 0.5f;
    auto index = [](float v, float spacing, int count) {
        const float i = v / spacing;
        if (!(i > 0.0f)) return 0;
        if (i >= static_cast<float>(count - 1)) return count - 1;
        return static_cast<int>(i);
    };
    const int x0 = index(boxMin.x() - cornerX, td.spacingX(), td.resolutionX());
    const int x1 = std::min(index(boxMax.x() - cornerX, td.spacingX(), td.resolutionX()) + 1, td.resolutionX() - 1);
    const int z0 = index(boxMin.z() - cornerZ, td.spacingZ(), td.resolutionZ());
    const int z1 = std::min(index(boxMax.z() - cornerZ, td.spacingZ(), td.resolutionZ()) + 1, td.resolutionZ() - 1);
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > 64) return false;  // a large box: let the triangles decide
    float top = -std::numeric_limits<float>::infinity();
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) top = std::max(top, td.GetHeight(x, z));
    }
    return baseY + top < boxMin.y();
}

}  // namespace

PhysicsWorld::SweepResult PhysicsWorld::SweepCapsule(const Collider& self, float radius, float height, const Vector3& from,
                                                     const Vector3& to) {
    SweepResult r;
    const float length = (to - from).magnitude();
    if (!(length > 0.0f)) return r;
    // Straight up or down, the capsule's leading sphere meets everything first: sweep it alone.
    const float half = std::max(0.0f, height * 0.5f - radius);
    btCapsuleShape capsule(radius, 2.0f * half);
    btSphereShape ball(radius);
    const bool vertical = from.x == to.x && from.z == to.z;
    const btConvexShape& shape = vertical ? static_cast<const btConvexShape&>(ball) : capsule;
    const float lead = vertical ? (to.y < from.y ? -half : half) : 0.0f;
    const auto* selfEntry = static_cast<const Entry*>(self.entry_);
    const btCollisionObject* selfBody = selfEntry ? &selfEntry->body : nullptr;
    const btTransform a(btQuaternion::getIdentity(), btVector3(from.x, from.y + lead, from.z));
    const btTransform b(btQuaternion::getIdentity(), btVector3(to.x, to.y + lead, to.z));
    btVector3 min0, max0, min1, max1;
    shape.getAabb(a, min0, max0);
    shape.getAabb(b, min1, max1);
    const btVector3 boxMin = MinV(min0, min1), boxMax = MaxV(max0, max1);

    struct Candidates : btBroadphaseAabbCallback {
        const btCollisionObject* self = nullptr;
        std::vector<btCollisionObject*>* found = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* body = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (body != self && Impl::Takes(body, -1, false)) found->push_back(body);
            return true;
        }
    } candidates;
    candidates.self = selfBody;
    impl_->candidates.clear();
    candidates.found = &impl_->candidates;
    impl_->broadphase.aabbTest(boxMin, boxMax, candidates);

    btCollisionWorld::ClosestConvexResultCallback convex(a.getOrigin(), b.getOrigin());
    btScalar best = 1;
    const btCollisionObject* bestBody = nullptr;
    btVector3 bestNormal(0, 0, 0), bestPoint(0, 0, 0);
    for (btCollisionObject* body : impl_->candidates) {
        const btCollisionShape* other = body->getCollisionShape();
        const btTransform& pose = body->getWorldTransform();
        if (other->isConcave()) {
            const Entry& entry = Impl::EntryOf(body);
            if (entry.desc.kind == ColliderShape::Kind::Heightfield && entry.desc.terrain &&
                AboveTerrain(*entry.desc.terrain, pose.getOrigin(), boxMin, boxMax)) {
                continue;
            }
            TriangleSweep tri;
            tri.shape = &shape;
            if (vertical) tri.sphereRadius = radius;
            const btTransform toLocal = pose.inverse();
            tri.from = toLocal * a;
            tri.to = toLocal * b;
            tri.fraction = best;
            // The box in the shape's space: the shapes here are placed without rotation (terrain) or
            // with one (meshes), so take the box of the local sweep.
            btVector3 lmin0, lmax0, lmin1, lmax1;
            shape.getAabb(tri.from, lmin0, lmax0);
            shape.getAabb(tri.to, lmin1, lmax1);
            tri.boxMin = MinV(lmin0, lmin1);
            tri.boxMax = MaxV(lmax0, lmax1);
            tri.direction = (tri.to.getOrigin() - tri.from.getOrigin()).normalized();
            const btVector3 back = shape.localGetSupportingVertex(-(tri.from.getBasis().transpose() * tri.direction));
            tri.behind = (tri.from * back).dot(tri.direction) - btScalar(1e-4);
            static_cast<const btConcaveShape*>(other)->processAllTriangles(&tri, tri.boxMin, tri.boxMax);
            if (tri.hit && tri.fraction < best) {
                best = tri.fraction;
                bestBody = body;
                bestNormal = pose.getBasis() * tri.normal;
                bestPoint = pose * tri.point;
            }
        } else {
            convex.m_closestHitFraction = best;
            convex.m_hitCollisionObject = nullptr;
            btCollisionWorld::objectQuerySingle(&shape, a, b, body, other, pose, convex, 0);
            if (convex.m_hitCollisionObject && convex.m_closestHitFraction < best) {
                best = convex.m_closestHitFraction;
                bestBody = body;
                bestNormal = convex.m_hitNormalWorld;
                bestPoint = convex.m_hitPointWorld;
            }
        }
    }
    if (!bestBody) return r;
    r.hit = true;
    r.distance = best * length;
    r.point = FromBt(bestPoint);
    if (bestNormal.length2() > 0) bestNormal.normalize();
    r.normal = FromBt(bestNormal);
    r.collider = Impl::EntryOf(bestBody).collider;
    return r;
}

std::shared_ptr<Transform> RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

}  // namespace engine
