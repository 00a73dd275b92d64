#include "platform/engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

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
#include "platform/engine/physics/ShapeGeometry.h"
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

using geometry::D3;
D3 ToD(const Vector3& v) { return D3(v.x, v.y, v.z); }
D3 ToD(const btVector3& v) { return D3(v.x(), v.y(), v.z()); }
btVector3 ToBt(const D3& v) { return btVector3(btScalar(v.x), btScalar(v.y), btScalar(v.z)); }
Vector3 FromD(const D3& v) { return Vector3(float(v.x), float(v.y), float(v.z)); }
bool Finite(const D3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Every world of the process, for the transform watch hook (main thread only).
std::vector<PhysicsWorld*>& Worlds() {
    static auto* worlds = new std::vector<PhysicsWorld*>();
    return *worlds;
}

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
    bool queued = false;   // in the list of entries to re-place
    bool checkScene = true;  // its object may be in another scene now (new, or a parent changed)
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
    std::vector<const GameObject*> tree;         // of the latest moved tree, kept for its memory
    std::vector<Entry*> queue;                   // entries whose transform or shape changed
    std::uint64_t placements = 0;

    void Enqueue(Entry& e) {
        if (e.queued) return;
        e.queued = true;
        queue.push_back(&e);
    }
    void Dequeue(Entry& e) {
        if (!e.queued) return;
        e.queued = false;
        auto it = std::find(queue.begin(), queue.end(), &e);
        if (it != queue.end()) {
            *it = queue.back();
            queue.pop_back();
        }
    }

    static bool Takes(const btCollisionObject* body, int layerMask, bool triggers);

    // A broadphase visit that gathers the bodies a query takes into `candidates`, cleared first.
    template <class Visit>
    struct Gather : Visit {
        std::vector<btCollisionObject*>* found;
        int mask;
        bool triggers;
        const btCollisionObject* self;
        Gather(Impl& im, int layerMask, bool withTriggers, const btCollisionObject* skip = nullptr)
            : found(&im.candidates), mask(layerMask), triggers(withTriggers), self(skip) {
            im.candidates.clear();
        }
        bool process(const btBroadphaseProxy* proxy) override {
            auto* body = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (body != self && Takes(body, mask, triggers)) found->push_back(body);
            return true;
        }
    };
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
    Worlds().push_back(this);
    Transform::SetWatchHook(&PhysicsWorld::TransformMoved);
}

void PhysicsWorld::TransformMoved(Transform& t, Transform::WatchedChange change) {
    const bool parent = change == Transform::WatchedChange::Parent;
    for (PhysicsWorld* w : Worlds()) w->NoteMoved(t, parent);
}

void PhysicsWorld::NoteMoved(const Transform& moved, bool parentChanged) {
    auto& im = *impl_;
    if (im.byObject.empty()) return;
    auto top = moved.gameObject();
    if (!top) return;
    // The moved object and every watched object below it: their colliders' placements changed.
    bool found = false;
    auto& stack = im.tree;
    stack.assign(1, top.get());
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        auto range = im.byObject.equal_range(go);
        for (auto it = range.first; it != range.second; ++it) {
            im.Enqueue(*it->second);
            it->second->checkScene = it->second->checkScene || parentChanged;
            found = true;
        }
        const auto& t = *go->transform();
        for (int i = 0; i < t.childCount(); ++i) {
            auto child = t.GetChild(i);
            if (child && child->watched()) {
                if (auto cgo = child->gameObject()) stack.push_back(cgo.get());
            }
        }
    }
    // New ancestors are watched from now on, so that their moves reach these colliders.
    if (found && parentChanged) {
        for (auto t = moved.parent(); t && !t->watched(); t = t->parent()) t->Watch();
    }
}

PhysicsWorld::~PhysicsWorld() {
    auto& worlds = Worlds();
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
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
    impl_->Enqueue(*e);
    impl_->entries.push_back(std::move(e));
    // Placed at the next query: a copy's placement may still be written before then.
}

void PhysicsWorld::Remove(Collider& c) {
    auto* e = static_cast<Entry*>(c.entry_);
    if (!e) return;
    if (e->inWorld) impl_->world.removeCollisionObject(&e->body);
    impl_->Dequeue(*e);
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
    impl_->Enqueue(*e);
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
    ++im.placements;
    // Watch the transforms the collider hangs from, so that a move of any of them re-places it
    // (above a watched one, all are watched already).
    for (auto t = e.object->transform(); t && !t->watched(); t = t->parent()) t->Watch();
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
    if (im.queue.empty()) return;
    // Only what moved or changed shape since the last query: a change elsewhere (another
    // object's parent, a new object) queues nothing here.
    std::vector<Collider*> moved;  // colliders whose object went to another scene (rare)
    while (!im.queue.empty()) {
        Entry* e = im.queue.back();
        im.queue.pop_back();
        e->queued = false;
        if (e->checkScene) {
            e->checkScene = false;
            auto scene = e->object->scene();
            if (scene && scene->physicsWorldIfMade().get() != this) {
                moved.push_back(e->collider);
                continue;
            }
        }
        Place(*e);
    }
    for (Collider* c : moved) {
        Remove(*c);
        auto target = c->gameObject() ? c->gameObject()->scene() : nullptr;
        c->world_.reset();
        if (target) {
            c->world_ = target->physicsWorld();
            c->world_->Add(*c);
        }
    }
}

std::uint64_t PhysicsWorld::placements() const { return impl_->placements; }

namespace {

geometry::Pose PoseOf(const Vector3& at, const Quaternion& q) { return geometry::Pose::From(ToD(at), q.x, q.y, q.z, q.w); }

// The ends of a capsule entry's inner segment, in the world.
void CapsuleEnds(const geometry::Pose& pose, const Vector3& size, D3& a, D3& b) {
    const double half = std::max(0.0, double(size.y) * 0.5 - double(size.x));
    a = pose.ToWorld(D3(0, -half, 0));
    b = pose.ToWorld(D3(0, half, 0));
}

// The nearest triangle a ray meets, the triangles given in the shape's space times `scale`.
struct RayTriangles : btTriangleCallback {
    D3 o, d, scale{1, 1, 1};
    double best = 0;
    D3 normal;
    bool hit = false;
    void processTriangle(btVector3* tri, int, int) override {
        D3 v[3];
        for (int i = 0; i < 3; ++i) v[i] = D3(tri[i].x() * scale.x, tri[i].y() * scale.y, tri[i].z() * scale.z);
        double t;
        D3 n;
        if (geometry::RayTriangle(o, d, best, v[0], v[1], v[2], t, n)) {
            best = t;
            normal = n;
            hit = true;
        }
    }
};

// Whether any triangle touches a sphere or a box, the triangles in the shape's space.
struct TouchTriangles : btTriangleCallback {
    bool sphere = true;
    D3 centre;       // sphere
    double radius2 = 0;
    geometry::Pose box;  // the box in the shape's space
    D3 half;
    bool touched = false;
    void processTriangle(btVector3* tri, int, int) override {
        if (touched) return;
        const D3 a = ToD(tri[0]), b = ToD(tri[1]), c = ToD(tri[2]);
        if (sphere) {
            const D3 q = geometry::ClosestOnTriangle(centre, a, b, c);
            touched = geometry::Dot(q - centre, q - centre) <= radius2;
        } else {
            touched = geometry::BoxTriangle(half, box.ToLocal(a), box.ToLocal(b), box.ToLocal(c));
        }
    }
};

}  // namespace

bool PhysicsWorld::TakesBody(const btCollisionObject* body, int layerMask, bool triggers) {
    return Impl::Takes(body, layerMask, triggers);
}

bool PhysicsWorld::ExactRay(const Entry& e, const D3& o, const D3& d, double maxT, double& t, D3& n) {
    const geometry::Pose pose = PoseOf(e.placedAt, e.placedRot);
    switch (e.builtKind) {
        case ColliderShape::Kind::Box: {
            D3 ln;
            if (!geometry::RayBox(pose.ToLocal(o), pose.DirToLocal(d), maxT, ToD(e.builtSize), t, ln)) return false;
            n = pose.DirToWorld(ln);
            return true;
        }
        case ColliderShape::Kind::Sphere: return geometry::RaySphere(o, d, maxT, pose.origin, e.builtSize.x, t, n);
        case ColliderShape::Kind::Capsule: {
            D3 a, b;
            CapsuleEnds(pose, e.builtSize, a, b);
            return geometry::RayCapsule(o, d, maxT, a, b, e.builtSize.x, t, n);
        }
        case ColliderShape::Kind::Mesh:
        case ColliderShape::Kind::Heightfield: {
            // Only the part of the ray inside the shape's box is handed to its tree: a long ray
            // stays short in float.
            const btBroadphaseProxy* proxy = e.body.getBroadphaseHandle();
            if (!proxy) return false;
            const D3 pad(1e-3, 1e-3, 1e-3);
            double t0 = 0, t1 = maxT;
            if (!geometry::ClipToBox(o, d, ToD(proxy->m_aabbMin) - pad, ToD(proxy->m_aabbMax) + pad, t0, t1)) return false;
            RayTriangles cb;
            cb.o = pose.ToLocal(o);
            cb.d = pose.DirToLocal(d);
            cb.best = maxT;
            const D3 from = cb.o + cb.d * t0, to = cb.o + cb.d * t1;
            const btCollisionShape* shape = e.body.getCollisionShape();
            if (e.builtKind == ColliderShape::Kind::Heightfield) {
                static_cast<const btHeightfieldTerrainShape*>(shape)->performRaycast(&cb, ToBt(from), ToBt(to));
            } else {
                auto* scaled = static_cast<btScaledBvhTriangleMeshShape*>(const_cast<btCollisionShape*>(shape));
                const D3 scale = ToD(e.builtScale);
                if (scale.x != 0 && scale.y != 0 && scale.z != 0) {
                    cb.scale = scale;
                    const D3 f(from.x / scale.x, from.y / scale.y, from.z / scale.z);
                    const D3 g(to.x / scale.x, to.y / scale.y, to.z / scale.z);
                    scaled->getChildShape()->performRaycast(&cb, ToBt(f), ToBt(g));
                } else {
                    // Flat along an axis: the scaled triangles in the ray's box.
                    btVector3 lo = ToBt(from), hi = lo;
                    lo.setMin(ToBt(to));
                    hi.setMax(ToBt(to));
                    scaled->processAllTriangles(&cb, lo, hi);
                }
            }
            if (!cb.hit) return false;
            t = cb.best;
            n = pose.DirToWorld(cb.normal);
            return true;
        }
        case ColliderShape::Kind::None: break;
    }
    return false;
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    if (!Finite(ray.origin) || !Finite(ray.direction) || std::isnan(maxDistance)) {
        Debug::LogWarning("physics: a raycast with a non-finite ray or distance is refused");
        return false;
    }
    if (ray.direction.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return false;
    SyncTransforms();
    auto& im = *impl_;
    const D3 o = ToD(ray.origin);
    const D3 d = geometry::Unit(ToD(ray.direction), D3(0, 0, 0));
    if (!Finite(d) || geometry::Dot(d, d) == 0) return false;
    const double maxT = std::min(maxDistance, kMaxRayDistance);
    // Clipped to the world's bounds first: past them there is nothing to meet.
    btVector3 lo, hi;
    im.broadphase.getBroadphaseAabb(lo, hi);
    const D3 pad(1e-3, 1e-3, 1e-3);
    double t0 = 0, t1 = maxT;
    if (im.world.getNumCollisionObjects() == 0 || !geometry::ClipToBox(o, d, ToD(lo) - pad, ToD(hi) + pad, t0, t1)) {
        return false;
    }
    const btVector3 from = ToBt(o + d * t0), to = ToBt(o + d * t1);
    Impl::Gather<btBroadphaseRayCallback> cb(im, layerMask, HitsTriggers(triggers));
    btVector3 dir = to - from;
    const btScalar len = dir.length();
    if (len > 0) dir /= len;
    for (int i = 0; i < 3; ++i) {
        cb.m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
    }
    cb.m_lambda_max = len;
    im.broadphase.rayTest(from, to, cb);

    // The broadphase chooses; the shapes decide.
    double best = maxT;
    D3 bestNormal;
    const Entry* bestEntry = nullptr;
    for (const btCollisionObject* body : im.candidates) {
        const Entry& e = Impl::EntryOf(body);
        double t;
        D3 n;
        if (!ExactRay(e, o, d, best, t, n)) continue;
        n = geometry::Unit(n, -d);
        if (!std::isfinite(t) || !Finite(n)) continue;
        best = t;
        bestNormal = n;
        bestEntry = &e;
    }
    if (!bestEntry) return false;
    hit.point = FromD(o + d * best);
    hit.normal = FromD(bestNormal);
    hit.distance = float(best);
    hit.collider = std::static_pointer_cast<Collider>(bestEntry->collider->shared_from_this());
    return true;
}

bool PhysicsWorld::ExactTouch(const Entry& e, bool sphere, const D3& centre, double radius, const geometry::Pose& box,
                              const D3& half) {
    const geometry::Pose pose = PoseOf(e.placedAt, e.placedRot);
    const double r2 = radius * radius;
    switch (e.builtKind) {
        case ColliderShape::Kind::Box: {
            const D3 h = ToD(e.builtSize);
            if (sphere) {
                const D3 c = pose.ToLocal(centre);
                const D3 q = geometry::ClosestOnBox(c, h);
                return geometry::Dot(q - c, q - c) <= r2;
            }
            return geometry::BoxBox(pose, h, box, half);
        }
        case ColliderShape::Kind::Sphere: {
            const double r = e.builtSize.x;
            if (sphere) {
                const D3 v = pose.origin - centre;
                return geometry::Dot(v, v) <= (r + radius) * (r + radius);
            }
            const D3 c = box.ToLocal(pose.origin);
            const D3 q = geometry::ClosestOnBox(c, half);
            return geometry::Dot(q - c, q - c) <= r * r;
        }
        case ColliderShape::Kind::Capsule: {
            D3 a, b;
            CapsuleEnds(pose, e.builtSize, a, b);
            const double r = e.builtSize.x;
            if (sphere) {
                const D3 q = geometry::ClosestOnSegment(centre, a, b);
                return geometry::Dot(q - centre, q - centre) <= (r + radius) * (r + radius);
            }
            D3 s, q;
            return geometry::SegmentBox(box.ToLocal(a), box.ToLocal(b), half, s, q) <= r * r;
        }
        case ColliderShape::Kind::Mesh:
        case ColliderShape::Kind::Heightfield: {
            TouchTriangles cb;
            cb.sphere = sphere;
            D3 lo, hi;
            if (sphere) {
                cb.centre = pose.ToLocal(centre);
                cb.radius2 = r2;
                lo = cb.centre - D3(radius, radius, radius);
                hi = cb.centre + D3(radius, radius, radius);
            } else {
                // The box in the shape's space.
                geometry::Pose local;
                local.origin = pose.ToLocal(box.origin);
                for (int i = 0; i < 3; ++i) local.axis[i] = pose.DirToLocal(box.axis[i]);
                cb.box = local;
                cb.half = half;
                D3 ext;
                for (int k = 0; k < 3; ++k) {
                    ext[k] = std::fabs(local.axis[0][k]) * half.x + std::fabs(local.axis[1][k]) * half.y +
                             std::fabs(local.axis[2][k]) * half.z;
                }
                lo = local.origin - ext;
                hi = local.origin + ext;
            }
            const auto* concave = static_cast<const btConcaveShape*>(e.body.getCollisionShape());
            concave->processAllTriangles(&cb, ToBt(lo), ToBt(hi));
            return cb.touched;
        }
        case ColliderShape::Kind::None: break;
    }
    return false;
}

void PhysicsWorld::Overlap(bool sphere, const D3& centre, double radius, const geometry::Pose& box, const D3& half,
                           const btVector3& lo, const btVector3& hi, int layerMask, QueryTriggerInteraction triggers,
                           std::vector<std::shared_ptr<Collider>>& out) {
    auto& im = *impl_;
    Impl::Gather<btBroadphaseAabbCallback> cb(im, layerMask, HitsTriggers(triggers));
    im.broadphase.aabbTest(lo, hi, cb);
    for (const btCollisionObject* body : im.candidates) {
        const Entry& e = Impl::EntryOf(body);
        if (ExactTouch(e, sphere, centre, radius, box, half)) {
            out.push_back(std::static_pointer_cast<Collider>(e.collider->shared_from_this()));
        }
    }
}

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction triggers,
                                 std::vector<std::shared_ptr<Collider>>& out) {
    if (!Finite(center) || !Finite(radius)) {
        Debug::LogWarning("physics: an overlap query with a non-finite centre or radius is refused");
        return;
    }
    if (radius < 0.0f) return;
    SyncTransforms();
    const btVector3 c = ToBt(center), ext(radius, radius, radius);
    Overlap(true, ToD(center), radius, geometry::Pose(), D3(), c - ext, c + ext, layerMask, triggers, out);
}

void PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                              int layerMask, QueryTriggerInteraction triggers,
                              std::vector<std::shared_ptr<Collider>>& out) {
    if (!Finite(center) || !Finite(halfExtents) || !Finite(orientation)) {
        Debug::LogWarning("physics: an overlap query with a non-finite box is refused");
        return;
    }
    SyncTransforms();
    const D3 half = ToD(Abs(halfExtents));
    const geometry::Pose box = PoseOf(center, orientation);
    D3 ext;
    for (int k = 0; k < 3; ++k) {
        ext[k] = std::fabs(box.axis[0][k]) * half.x + std::fabs(box.axis[1][k]) * half.y + std::fabs(box.axis[2][k]) * half.z;
    }
    Overlap(false, D3(), 0, box, half, ToBt(box.origin - ext), ToBt(box.origin + ext), layerMask, triggers, out);
}

std::vector<std::shared_ptr<Collider>> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                                    QueryTriggerInteraction triggers) {
    std::vector<std::shared_ptr<Collider>> out;
    OverlapSphere(center, radius, layerMask, triggers, out);
    return out;
}

std::vector<std::shared_ptr<Collider>> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                                 const Quaternion& orientation, int layerMask,
                                                                 QueryTriggerInteraction triggers) {
    std::vector<std::shared_ptr<Collider>> out;
    OverlapBox(center, halfExtents, orientation, layerMask, triggers, out);
    return out;
}

namespace {

// Conservative advancement of a swept capsule (inner segment `a0`-`b0`, radius r, moving along the
// unit `dir` up to `limit`) against a shape given by `gap(offset, normal, point)`: the distance
// between their surfaces with the capsule moved by `offset`, the normal facing the capsule and the
// point met. A translation never closes a gap faster than it moves, so stepping by the gap never
// steps into the shape. Starting in contact counts only when moving closer.
template <class Gap>
bool Advance(double limit, Gap&& gap, double& when, D3& normal, D3& point) {
    constexpr double kTouch = 1e-5;
    double t = 0;
    double g = gap(0.0, normal, point);
    if (g <= kTouch) {
        D3 n2, p2;
        const double ahead = gap(std::min(limit, 1e-4), n2, p2);
        if (ahead >= g) return false;  // touching and not closing in
        when = 0;
        return true;
    }
    for (int i = 0; i < 256; ++i) {
        t += g;
        if (t > limit) return false;
        g = gap(t, normal, point);
        if (g <= kTouch) {
            when = t;
            return true;
        }
    }
    when = t;  // still closing in after every step: stop here, short of the shape
    return true;
}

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
    btScalar capsuleHalf = 0;      // otherwise a capsule: half its inner segment, and its radius
    btScalar capsuleRadius = 0;
    btScalar fraction = 1;
    btVector3 normal{0, 0, 0};
    btVector3 surface{0, 0, 0};  // the triangle's own normal, on the side met
    btVector3 point{0, 0, 0};
    bool hit = false;

    void Face(const btVector3* tri) {
        btVector3 f = (tri[1] - tri[0]).cross(tri[2] - tri[0]);
        if (f.length2() <= btScalar(1e-20)) {
            surface = normal;
            return;
        }
        f.normalize();
        surface = f.dot(normal) < 0 ? -f : f;
    }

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
                Face(tri);
                hit = true;
            }
            return;
        }
        // A capsule exactly, by conservative advancement against the triangle.
        const D3 v0 = ToD(tri[0]), v1 = ToD(tri[1]), v2 = ToD(tri[2]);
        const D3 start = ToD(from.getOrigin());
        const D3 path = ToD(to.getOrigin()) - start;
        const double length = geometry::Length(path);
        if (!(length > 0)) return;
        const D3 dir = path * (1.0 / length);
        const D3 axis = ToD(from.getBasis() * btVector3(0, capsuleHalf, 0));
        const double r = capsuleRadius;
        double when = 0;
        D3 n, q;
        const bool met = Advance(double(fraction) * length, [&](double t, D3& nn, D3& pp) {
            const D3 c = start + dir * t;
            D3 onS, onT;
            const double d2 = geometry::SegmentTriangle(c - axis, c + axis, v0, v1, v2, onS, onT);
            nn = geometry::Unit(onS - onT, -dir);
            pp = onT;
            return std::sqrt(d2) - r;
        }, when, n, q);
        if (!met || !(when / length < double(fraction))) return;
        fraction = btScalar(when / length);
        normal = ToBt(n);
        point = ToBt(q);
        Face(tri);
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

    Impl::Gather<btBroadphaseAabbCallback> candidates(*impl_, -1, false, selfBody);
    impl_->broadphase.aabbTest(boxMin, boxMax, candidates);

    btScalar best = 1;
    const btCollisionObject* bestBody = nullptr;
    btVector3 bestNormal(0, 0, 0), bestPoint(0, 0, 0), bestSurface(0, 0, 0);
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
            tri.capsuleHalf = half;
            tri.capsuleRadius = radius;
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
                bestSurface = pose.getBasis() * tri.surface;
                bestPoint = pose * tri.point;
            }
        } else {
            // Boxes, spheres and capsules exactly: their edges and corners are not rounded.
            const Entry& entry = Impl::EntryOf(body);
            const geometry::Pose epose = PoseOf(entry.placedAt, entry.placedRot);
            const D3 start = ToD(a.getOrigin());
            const D3 dir = ToD(b.getOrigin() - a.getOrigin()) * (1.0 / double(length));
            const double sweepHalf = vertical ? 0.0 : double(half);
            const double cr = radius;
            auto ends = [&](double t, D3& p0, D3& p1) {
                const D3 c = start + dir * t;
                p0 = c - D3(0, sweepHalf, 0);
                p1 = c + D3(0, sweepHalf, 0);
            };
            double when = 0;
            D3 n, q;
            bool met = false;
            switch (entry.builtKind) {
                case ColliderShape::Kind::Box: {
                    const D3 h = ToD(entry.builtSize);
                    met = Advance(double(best) * length, [&](double t, D3& nn, D3& pp) {
                        D3 p0, p1, onS, onB;
                        ends(t, p0, p1);
                        const double d2 = geometry::SegmentBox(epose.ToLocal(p0), epose.ToLocal(p1), h, onS, onB);
                        nn = epose.DirToWorld(geometry::Unit(onS - onB, epose.DirToLocal(-dir)));
                        pp = epose.ToWorld(onB);
                        return std::sqrt(d2) - cr;
                    }, when, n, q);
                    break;
                }
                case ColliderShape::Kind::Sphere: {
                    const double sr = entry.builtSize.x;
                    met = Advance(double(best) * length, [&](double t, D3& nn, D3& pp) {
                        D3 p0, p1;
                        ends(t, p0, p1);
                        const D3 onS = geometry::ClosestOnSegment(epose.origin, p0, p1);
                        nn = geometry::Unit(onS - epose.origin, -dir);
                        pp = epose.origin + nn * sr;
                        return geometry::Length(onS - epose.origin) - cr - sr;
                    }, when, n, q);
                    break;
                }
                case ColliderShape::Kind::Capsule: {
                    D3 q0, q1;
                    CapsuleEnds(epose, entry.builtSize, q0, q1);
                    const double orr = entry.builtSize.x;
                    met = Advance(double(best) * length, [&](double t, D3& nn, D3& pp) {
                        D3 p0, p1, onS, onO;
                        ends(t, p0, p1);
                        const double d2 = geometry::SegmentSegment(p0, p1, q0, q1, onS, onO);
                        nn = geometry::Unit(onS - onO, -dir);
                        pp = onO + nn * orr;
                        return std::sqrt(d2) - cr - orr;
                    }, when, n, q);
                    break;
                }
                default: break;
            }
            const double fraction = when / double(length);
            if (met && fraction < double(best)) {
                best = btScalar(fraction);
                bestBody = body;
                bestNormal = ToBt(n);
                bestPoint = ToBt(q);
                bestSurface = bestNormal;
                if (entry.builtKind == ColliderShape::Kind::Box) {
                    // On an edge or a corner, the most upward of the faces that meet there.
                    const D3 h = ToD(entry.builtSize);
                    const D3 local = epose.ToLocal(q);
                    const double lc[3] = {local.x, local.y, local.z}, hc[3] = {h.x, h.y, h.z};
                    double up = -2;
                    for (int k = 0; k < 3; ++k) {
                        if (std::fabs(lc[k]) < hc[k] - 1e-5 * std::max(1.0, hc[k])) continue;
                        D3 axis(k == 0 ? 1 : 0, k == 1 ? 1 : 0, k == 2 ? 1 : 0);
                        if (lc[k] < 0) axis = axis * -1.0;
                        const D3 face = epose.DirToWorld(axis);
                        if (face.y > up) {
                            up = face.y;
                            bestSurface = ToBt(face);
                        }
                    }
                }
            }
        }
    }
    if (!bestBody) return r;
    r.hit = true;
    r.distance = best * length;
    r.point = FromBt(bestPoint);
    if (bestNormal.length2() > 0) bestNormal.normalize();
    r.normal = FromBt(bestNormal);
    if (bestSurface.length2() > 0) bestSurface.normalize();
    r.surfaceNormal = FromBt(bestSurface);
    r.collider = Impl::EntryOf(bestBody).collider;
    return r;
}

std::shared_ptr<Transform> RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

}  // namespace engine
