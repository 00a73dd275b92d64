// Queries against a reference of our own: signed distances of the shapes in double precision,
// marched along each ray, so that box edges, corners and faces are where the geometry puts them.
#include <algorithm>
#include <cstdio>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include "platform/engine/Quaternion.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/CollisionMesh.h"
#include "platform/engine/physics/Physics.h"
#include "tests/engine_physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::Physics;
using engine::Quaternion;
using engine::Ray;
using engine::RaycastHit;
using engine::Vector3;

struct P3 {
    double x, y, z;
};
P3 Sub(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Len(P3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
P3 D(const Vector3& v) { return {v.x, v.y, v.z}; }

// A shape of the reference scene: its signed distance at a world point.
struct RefShape {
    std::string name;
    std::function<double(P3)> sdf;
};

// The world point in the frame of a pose of rotation q (rotated back).
P3 ToLocal(P3 p, P3 at, const Quaternion& q) {
    // Rotated by the conjugate, in double.
    const double n = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w);
    const double x = -q.x / n, y = -q.y / n, z = -q.z / n, w = q.w / n;
    const P3 d = Sub(p, at);
    // t = 2 * cross(u, d); d' = d + w t + cross(u, t)
    const P3 t{2 * (y * d.z - z * d.y), 2 * (z * d.x - x * d.z), 2 * (x * d.y - y * d.x)};
    return {d.x + w * t.x + (y * t.z - z * t.y), d.y + w * t.y + (z * t.x - x * t.z), d.z + w * t.z + (x * t.y - y * t.x)};
}

double BoxSdf(P3 l, P3 h) {
    const P3 q{std::fabs(l.x) - h.x, std::fabs(l.y) - h.y, std::fabs(l.z) - h.z};
    const P3 o{std::max(q.x, 0.0), std::max(q.y, 0.0), std::max(q.z, 0.0)};
    return Len(o) + std::min(std::max(q.x, std::max(q.y, q.z)), 0.0);
}

double CapsuleSdf(P3 l, double half, double r) {
    const double y = std::clamp(l.y, -half, half);
    return Len({l.x, l.y - y, l.z}) - r;
}

// The first distance along the ray at which the scene's distance reaches zero, by sphere tracing;
// a ray starting inside a shape ignores that shape. -1 for none within `maxT`.
double Trace(const std::vector<RefShape>& shapes, P3 o, P3 d, double maxT, std::string& name) {
    std::vector<const RefShape*> live;
    for (const auto& s : shapes) {
        if (s.sdf(o) > 0) live.push_back(&s);
    }
    double t = 0;
    for (int i = 0; i < 200000 && t <= maxT; ++i) {
        const P3 p{o.x + d.x * t, o.y + d.y * t, o.z + d.z * t};
        double best = 1e300;
        const RefShape* near = nullptr;
        for (const auto* s : live) {
            const double v = s->sdf(p);
            if (v < best) {
                best = v;
                near = s;
            }
        }
        if (!near) return -1;
        if (best < 1e-9) {
            name = near->name;
            return t;
        }
        t += best;
    }
    return -1;
}

Quaternion RandomRotation(std::mt19937& rng) {
    std::uniform_real_distribution<float> u(-180, 180);
    return Quaternion::Euler(u(rng), u(rng), u(rng));
}

// Boxes, spheres and capsules at random placements; a thousand rays at random, many of them long
// and many grazing the faces: hit or miss, the collider and the distance agree with the reference.
TEST_F(PhysicsTest, RaysAgreeWithTheGeometryOnEveryColliderKind) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-20, 20), size(0.2f, 4), unit(-1, 1);
    std::vector<RefShape> ref;
    for (int i = 0; i < 30; ++i) {
        const std::string name = "c" + std::to_string(i);
        auto go = engine::GameObject::Create(name);
        const Vector3 at(pos(rng), pos(rng) * 0.3f, pos(rng));
        const Quaternion q = RandomRotation(rng);
        go->transform()->SetPosition(at);
        go->transform()->SetRotation(q);
        const P3 pat = D(at);
        if (i % 3 == 0) {
            const Vector3 s(size(rng), size(rng), size(rng));
            go->AddComponent<engine::BoxCollider>()->SetSize(s);
            const P3 h{s.x * 0.5, s.y * 0.5, s.z * 0.5};
            ref.push_back({name, [=](P3 p) { return BoxSdf(ToLocal(p, pat, q), h); }});
        } else if (i % 3 == 1) {
            const float r = size(rng) * 0.5f;
            go->AddComponent<engine::SphereCollider>()->SetRadius(r);
            ref.push_back({name, [=](P3 p) { return Len(Sub(p, pat)) - r; }});
        } else {
            const float r = size(rng) * 0.4f, h = 2 * r + size(rng);
            auto c = go->AddComponent<engine::CapsuleCollider>();
            c->SetRadius(r);
            c->SetHeight(h);
            ref.push_back({name, [=](P3 p) { return CapsuleSdf(ToLocal(p, pat, q), h * 0.5 - r, r); }});
        }
    }
    int disagreements = 0, hits = 0;
    for (int i = 0; i < 1000; ++i) {
        const Vector3 o(pos(rng) * 3, pos(rng), pos(rng) * 3);
        Vector3 target(pos(rng), pos(rng) * 0.3f, pos(rng));
        const Ray ray(o, target - o);
        const float maxT = (i % 2) ? 1.0e6f : 60.0f;
        RaycastHit hit;
        const bool got = Physics::Raycast(ray, hit, maxT);
        std::string name;
        const double t = Trace(ref, D(ray.origin), D(ray.direction), maxT, name);
        if (got != (t >= 0) || (got && (std::fabs(hit.distance - t) > 1e-3 || hit.collider->gameObject()->GetName() != name))) {
            ++disagreements;
            ADD_FAILURE() << "ray " << i << ": engine " << (got ? hit.distance : -1.0f) << " reference " << t << " " << name;
        }
        if (got) {
            ++hits;
            EXPECT_TRUE(std::isfinite(hit.normal.x) && std::isfinite(hit.normal.y) && std::isfinite(hit.normal.z));
            EXPECT_NEAR(hit.normal.magnitude(), 1.0f, 1e-4f);
        }
        if (disagreements > 5) break;
    }
    EXPECT_EQ(disagreements, 0);
    EXPECT_GT(hits, 200);  // the scene is not empty to the rays
}

// The cases that the library's rounded, iterative cast got wrong.
TEST_F(PhysicsTest, RaysNearBoxFacesAndFarAwayGiveTheGeometrysAnswer) {
    Box("box", Vector3(0, 0, 0), Vector3(2, 2, 2));
    struct Case {
        const char* what;
        Vector3 origin, direction;
        float maxDistance;
        float expected;  // -1: no hit
    };
    const Case cases[] = {
        {"just over the top face", Vector3(-5, 1.001f, 0), Vector3(1, 0, 0), 100, -1},
        {"just past an edge", Vector3(-5, 1.001f, 1.001f), Vector3(1, 0, 0), 100, -1},
        {"over the top, slightly down, past the far edge", Vector3(-50, 1.5f, 0), Vector3(100, -0.45f, 0), 100, -1},
        {"from a hair outside a face, in", Vector3(-1.001f, 0, 0), Vector3(1, 0, 0), 10, 0.001f},
        {"from on a face, in", Vector3(0, 1, 0), Vector3(0, -1, 0), 10, 0.0f},
        {"from inside, out", Vector3(0, 0, 0), Vector3(1, 0, 0), 10, -1},
        {"onto an edge", Vector3(-3, 3, 0), Vector3(1, -1, 0), 10, std::sqrt(8.0f)},
        {"onto a corner", Vector3(3, 3, 3), Vector3(-1, -1, -1), 10, std::sqrt(12.0f)},
        {"a long ray past everything", Vector3(-5e5f, 3, 0), Vector3(1, 0.000001f, 0), 1e6f, -1},
        {"a long ray through it", Vector3(-5e5f, 0.5f, 0.5f), Vector3(1, 0, 0), 1e6f, 5e5f - 1},
        {"the default distance", Vector3(0, 0, -4e5f), Vector3(0, 0, 1), std::numeric_limits<float>::infinity(), 4e5f - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool got = Physics::Raycast(Ray(c.origin, c.direction), hit, c.maxDistance);
        ASSERT_EQ(got, c.expected >= 0);
        if (got) {
            EXPECT_NEAR(hit.distance, c.expected, std::max(1e-4f, c.expected * 1e-6f));
        }
    }
    // Many rays passing over the top face, none of them meets it.
    int falseHits = 0;
    for (int i = 0; i < 400; ++i) {
        const float h = 1.0f + 0.0005f * float(i + 1);
        if (Physics::Raycast(Ray(Vector3(-3, h, float(i % 7) * 0.2f - 0.6f), Vector3(1, 0, 0.1f)), 10)) ++falseHits;
    }
    EXPECT_EQ(falseHits, 0);
}

TEST_F(PhysicsTest, SliverTrianglesAreLeftOutOfCollisionMeshes) {
    // Two good triangles of a floor and, across it, a sliver and a triangle with a repeated corner.
    std::vector<Vector3> v{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0}, {0, 1.0000001f, 0}, {10, 1, 0}};
    auto mesh = engine::CollisionMesh::Create(v, {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 4, 6});
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->triangleCount(), 2);
    EXPECT_FALSE(engine::CollisionMesh::Create(v, {4, 5, 6})->triangleCount());
    auto go = engine::GameObject::Create("mesh");
    go->AddComponent<engine::MeshCollider>()->SetSharedMesh(mesh);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(1, 5, 0), Vector3(0, -1, 0)), hit, 10));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-6f);
}

// Overlaps see the box's sharp edges and corners (the library rounds them by its margin).
TEST_F(PhysicsTest, OverlapsSeeSharpBoxEdgesAndCorners) {
    Box("box", Vector3(0, 0, 0), Vector3(2, 2, 2));
    const float s2 = std::sqrt(2.0f);
    struct Case {
        const char* what;
        Vector3 centre;
        float radius;
        bool found;
    };
    const Case spheres[] = {
        {"sunk 0.01 into an edge", Vector3(1, 1, 0) + Vector3(1, 1, 0).normalized() * 0.49f, 0.5f, true},
        {"0.01 off an edge", Vector3(1, 1, 0) + Vector3(1, 1, 0).normalized() * 0.51f, 0.5f, false},
        {"sunk 0.02 into a corner", Vector3(1, 1, 1) + Vector3(1, 1, 1).normalized() * 0.48f, 0.5f, true},
        {"0.01 off a corner", Vector3(1, 1, 1) + Vector3(1, 1, 1).normalized() * 0.51f, 0.5f, false},
        {"touching a face", Vector3(1.5f, 0, 0), 0.5f, true},
    };
    for (const auto& c : spheres) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Physics::OverlapSphere(c.centre, c.radius).size(), c.found ? 1u : 0u);
    }
    struct BoxCase {
        const char* what;
        Vector3 centre, half;
        Quaternion rot;
        bool found;
    };
    const Quaternion turned = Quaternion::Euler(0, 45, 0);
    const float c225 = std::cos(0.3926991f), s225 = std::sin(0.3926991f);
    // Its long axis along (1, -1, 0), then turned 45 degrees about it.
    const Quaternion crossed = Quaternion(0, 0, -s225, c225) * Quaternion(s225, 0, 0, c225);
    const BoxCase boxes[] = {
        {"corner to corner, sunk 0.01", Vector3(1.99f, 1.99f, 1.99f), Vector3(1, 1, 1), Quaternion::identity(), true},
        {"corner to corner, 0.01 apart", Vector3(2.01f, 2.01f, 2.01f), Vector3(1, 1, 1), Quaternion::identity(), false},
        {"a turned edge sunk 0.01 into a face", Vector3(1 + s2 - 0.01f, 0, 0), Vector3(1, 1, 1), turned, true},
        {"a turned edge 0.01 off a face", Vector3(1 + s2 + 0.01f, 0, 0), Vector3(1, 1, 1), turned, false},
        // A long box across the edge at x = y = 1, one of its own edges towards it: edge to edge.
        {"crossed edges 0.02 apart", Vector3(1, 1, 0) + Vector3(1, 1, 0).normalized() * (0.5f * s2 + 0.02f),
         Vector3(3, 0.5f, 0.5f), crossed, false},
        {"crossed edges sunk 0.02", Vector3(1, 1, 0) + Vector3(1, 1, 0).normalized() * (0.5f * s2 - 0.02f),
         Vector3(3, 0.5f, 0.5f), crossed, true},
    };
    for (const auto& c : boxes) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Physics::OverlapBox(c.centre, c.half, c.rot).size(), c.found ? 1u : 0u);
    }
}

// Random moves among turned boxes: no move ends with the capsule inside a box (checked against the
// boxes' own distances), and each move reports each collider it met once.
TEST_F(PhysicsTest, ControllerNeverEndsInsideABoxAndReportsEachColliderOnce) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-4, 4), size(0.3f, 3), step(-0.3f, 0.3f);
    Box("floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    struct Ref {
        P3 at;
        Quaternion q;
        P3 half;
    };
    std::vector<Ref> boxes;
    for (int i = 0; i < 30; ++i) {
        const Vector3 at(pos(rng), size(rng) * 0.4f, pos(rng));
        if (std::fabs(at.x) < 1.5f && std::fabs(at.z) < 1.5f) continue;
        const Vector3 s(size(rng), size(rng), size(rng));
        const Quaternion q = Quaternion::Euler(0, pos(rng) * 30, pos(rng) * 2);
        auto go = Box("b" + std::to_string(i), at, s);
        go->transform()->SetRotation(q);
        boxes.push_back({D(at), q, {s.x * 0.5, s.y * 0.5, s.z * 0.5}});
    }
    auto go = engine::GameObject::Create("walker");
    auto cc = go->AddComponent<engine::CharacterController>();
    cc->SetCenter(Vector3(0, 1, 0));
    std::map<const engine::Collider*, int> perMove;
    cc->SetHitCallback([&](const engine::ControllerColliderHit& h) { ++perMove[h.collider.get()]; });
    double deepest = 0;
    Vector3 heading(0.2f, 0, 0.1f);
    for (int i = 0; i < 6000; ++i) {
        perMove.clear();
        // Mostly towards the middle, so that it keeps pressing on boxes from every side.
        const Vector3 home = go->transform()->position() * -0.03f;
        if (i % 50 == 0) heading = Vector3(step(rng), 0, step(rng));
        cc->Move(heading + Vector3(home.x, -0.1f, home.z));
        for (const auto& [collider, count] : perMove) ASSERT_EQ(count, 1) << "move " << i;
        const Vector3 c = go->transform()->position() + Vector3(0, 1, 0);
        for (const auto& b : boxes) {
            if (Len(Sub(D(c), b.at)) > 6) continue;
            for (int k = 0; k <= 10; ++k) {
                const P3 p{c.x, c.y - 0.5 + k / 10.0, c.z};
                deepest = std::max(deepest, 0.5 - BoxSdf(ToLocal(p, b.at, b.q), b.half));
            }
        }
    }
    EXPECT_LE(deepest, 1e-4);
    if (deepest > 0) std::printf("deepest %g\n", deepest);
}

// A controller walking into the wall of an L-shaped mesh (a floor and a wall) meets it on two faces
// in one move, across and down: the callback runs once for it.
TEST_F(PhysicsTest, HitCallbackRunsOnceForAMeshMetOnTwoFaces) {
    // The floor y = 0 and the wall x = 2, as one mesh.
    std::vector<Vector3> v{{-5, 0, -5}, {2, 0, -5}, {2, 0, 5}, {-5, 0, 5}, {2, 4, -5}, {2, 4, 5}};
    auto mesh = engine::CollisionMesh::Create(v, {0, 2, 1, 0, 3, 2, 1, 2, 5, 1, 5, 4});
    auto wall = engine::GameObject::Create("L");
    wall->AddComponent<engine::MeshCollider>()->SetSharedMesh(mesh);
    auto go = engine::GameObject::Create("walker");
    go->transform()->SetPosition(Vector3(0.5f, 0.1f, 0));
    auto cc = go->AddComponent<engine::CharacterController>();
    cc->SetCenter(Vector3(0, 1, 0));
    int calls = 0, maxPerMove = 0;
    cc->SetHitCallback([&](const engine::ControllerColliderHit& h) {
        if (h.collider->gameObject()->GetName() == "L") ++calls;
    });
    for (int i = 0; i < 20; ++i) {
        calls = 0;
        cc->Move(Vector3(0.2f, -0.05f, 0.05f));
        maxPerMove = std::max(maxPerMove, calls);
    }
    EXPECT_EQ(maxPerMove, 1);
    EXPECT_LT(go->transform()->position().x, 2 - 0.5f);
}

// Colliders follow the transforms above them, however they were moved: a parent without a
// collider, a grandparent, a new parent after re-parenting, a copy.
TEST_F(PhysicsTest, CollidersFollowEveryTransformAboveThem) {
    auto grand = engine::GameObject::Create("grand");
    auto parent = engine::GameObject::Create("parent");
    parent->transform()->SetParent(grand->transform());
    auto child = Box("child", Vector3(0, 0, 0), Vector3(1, 1, 1));
    child->transform()->SetParent(parent->transform());
    auto at = [](float x) {
        RaycastHit hit;
        return Physics::Raycast(Ray(Vector3(x, 10, 0), Vector3(0, -1, 0)), hit, 20) ? hit.collider->gameObject()->GetName()
                                                                                     : std::string("none");
    };
    EXPECT_EQ(at(0), "child");
    parent->transform()->SetLocalPosition(Vector3(5, 0, 0));
    EXPECT_EQ(at(0), "none");
    EXPECT_EQ(at(5), "child");
    grand->transform()->SetPosition(Vector3(10, 0, 0));
    EXPECT_EQ(at(15), "child");
    grand->transform()->SetLocalScale(Vector3(3, 1, 1));
    EXPECT_EQ(at(26.4f), "child");  // 10 + 3 * 5 plus 1.5 of the box's 3
    // A new parent that has never held a collider, moved after the re-parenting.
    auto other = engine::GameObject::Create("other");
    child->transform()->SetParent(other->transform(), false);
    EXPECT_EQ(at(0), "child");
    other->transform()->SetPosition(Vector3(-7, 0, 0));
    EXPECT_EQ(at(-7), "child");
    EXPECT_EQ(at(0), "none");
    // A copy moves on its own.
    auto copy = engine::GameObject::Instantiate(child);
    copy->SetName("copy");
    copy->transform()->SetPosition(Vector3(30, 0, 0));
    EXPECT_EQ(at(30), "copy");
    EXPECT_EQ(at(-7), "child");
}

}  // namespace
}  // namespace physicstest
