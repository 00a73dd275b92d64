/*
 * Answers static physics queries by running them on the worlds of the active and persistent scenes
 * and merging the results. Raycast keeps the nearest hit, while the overlap queries collect the
 * colliders of both worlds in one list. The only state kept here is the global trigger choice,
 * which a world reads back when a query is made with UseGlobal, so a change applies from the next
 * such query.
 */
#include "platform/engine/physics/Physics.h"

#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/runtime/StateRegistry.h"

namespace engine {
namespace {

struct Settings {
    bool hitTriggers = true;
};

Settings& State() {
    static Settings* s = [] {
        auto* p = new Settings();
        // The reset assigns through the pointer instead of replacing the object, so references
        // from State stay valid. The object is never deleted and so outlives other statics at
        // exit.
        platform::StateRegistry::Register("engine.Physics", [p] { *p = Settings(); });
        return p;
    }();
    return *s;
}

// The loaded scenes of GetLoadedScenes (the active one, then the persistent one), read without
// the list it makes: a query allocates nothing.
template <class F>
void ForEachWorld(F&& f) {
    auto& scenes = SceneManager::Instance();
    for (const auto& scene : {scenes.GetActiveScene(), scenes.PersistentScene()}) {
        if (!scene) continue;
        // A scene whose world was never made has no colliders to find, so it is skipped.
        if (const auto& w = scene->physicsWorldIfMade()) f(*w);
    }
}

}  // namespace

bool Physics::queriesHitTriggers() { return State().hitTriggers; }
void Physics::SetQueriesHitTriggers(bool value) { State().hitTriggers = value; }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    bool any = false;
    ForEachWorld([&](PhysicsWorld& w) {
        RaycastHit h;
        // Until any is set, hit still holds the caller's old values, so its distance must not be
        // compared. Hits at 5 and then 3 leave 3; on a tie the active scene's hit stays, and on a
        // miss hit is untouched.
        if (w.Raycast(ray, h, maxDistance, layerMask, triggers) && (!any || h.distance < hit.distance)) {
            hit = std::move(h);
            any = true;
        }
    });
    return any;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask, triggers);
}

std::vector<std::shared_ptr<Collider>> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                              QueryTriggerInteraction triggers) {
    std::vector<std::shared_ptr<Collider>> out;
    OverlapSphere(center, radius, out, layerMask, triggers);
    return out;
}

std::vector<std::shared_ptr<Collider>> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                           const Quaternion& orientation, int layerMask,
                                                           QueryTriggerInteraction triggers) {
    std::vector<std::shared_ptr<Collider>> out;
    OverlapBox(center, halfExtents, orientation, out, layerMask, triggers);
    return out;
}

void Physics::OverlapSphere(const Vector3& center, float radius, std::vector<std::shared_ptr<Collider>>& out,
                            int layerMask, QueryTriggerInteraction triggers) {
    // The worlds only append, so clearing happens once, before the first; a query they refuse
    // leaves the list empty.
    out.clear();
    ForEachWorld([&](PhysicsWorld& w) { w.OverlapSphere(center, radius, layerMask, triggers, out); });
}

void Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                         std::vector<std::shared_ptr<Collider>>& out, int layerMask, QueryTriggerInteraction triggers) {
    out.clear();
    ForEachWorld([&](PhysicsWorld& w) { w.OverlapBox(center, halfExtents, orientation, layerMask, triggers, out); });
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    // Radius 0 is a valid point test, while a negative radius finds nothing and gives false.
    return !OverlapSphere(center, radius, layerMask, triggers).empty();
}

void Physics::SyncTransforms() {
    ForEachWorld([](PhysicsWorld& w) { w.SyncTransforms(); });
}

}  // namespace engine
