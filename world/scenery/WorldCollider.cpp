/*
 * Turns one collider record into a scene object carrying a box, sphere, mesh and capsule shape, of
 * which the record's type selects one. The constructor takes an object from a shared stack or
 * makes one, then places it and sets up the chosen shape. The destructor switches the object off
 * and puts it back on the stack for the next record. Since objects are reused, construction must
 * overwrite what an earlier record left behind.
 */
#include "world/scenery/WorldCollider.h"

#include "app/resources/ResourceManager.h"
#include "app/scene/MapManager.h"
#include "app/scene/MapModule.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Debug.h"
#include "platform/engine/physics/CollisionMesh.h"
#include "platform/engine/render/Mesh.h"
#include "platform/runtime/StateRegistry.h"

namespace world {

namespace {

// Looks before adding, so a reused object or a template that already has the shape doesn't get a
// second one.
template <class T>
std::shared_ptr<T> Shape(const std::shared_ptr<engine::GameObject>& go) {
    auto c = go->GetComponent<T>();
    return c ? c : go->AddComponent<T>();
}

// Gives null for an empty name, a failed load or an asset that isn't a mesh; after a throw the
// null asset simply falls through the cast.
std::shared_ptr<const engine::CollisionMesh> LoadCollisionMesh(const std::string& name) {
    if (name.empty()) return nullptr;
    std::shared_ptr<engine::EngineObject> asset;
    try {
        asset = app::ResourceManager::Instance().LoadAssetObject(name);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning("collider mesh " + name + ": " + e.what());
    }
    const auto mesh = std::dynamic_pointer_cast<engine::Mesh>(asset);
    if (!mesh) return nullptr;
    return engine::CollisionMesh::Create(mesh->vertices(), mesh->triangles());
}

}  // namespace

// One stack for all colliders. It is returned by reference, so callers push and pop on the shared
// one, and the registered callback empties it.
std::vector<std::shared_ptr<engine::GameObject>>& WorldCollider::colliderStack() {
    static std::vector<std::shared_ptr<engine::GameObject>> stack;
    static const bool registered = [] {
        platform::StateRegistry::Register("world.WorldCollider", [] { stack.clear(); });
        return true;
    }();
    (void)registered;
    return stack;
}

std::shared_ptr<engine::GameObject> WorldCollider::MakeObject() {
    std::shared_ptr<engine::GameObject> tmpl;
    try {
        tmpl = app::ResourceManager::Instance().LoadAsset<engine::GameObject>(kTemplate);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("collider template: ") + e.what());
    }
    std::shared_ptr<engine::Transform> root;
    // Without a current map module the root stays null and the object is made without a parent.
    if (const auto& module = app::MapManager::Instance().CurrMapModule()) root = module->colliderRootTran;
    std::shared_ptr<engine::GameObject> go;
    if (tmpl) {
        // Both branches leave the object under the same root; the bare one gets its shapes from
        // the constructor.
        go = engine::GameObject::Instantiate(tmpl, root, false);
    } else {
        engine::Debug::LogWarning("collider template WorldCollider missing: a bare collider object is made");
        go = engine::GameObject::Create(kTemplate);
        if (root) go->transform()->SetParent(root, false);
    }
    return go;
}

WorldCollider::WorldCollider(std::int64_t /*id*/, const msg::client::ColliderDef& def) {
    auto& stack = colliderStack();
    while (!colliderObject && !stack.empty()) {
        auto top = std::move(stack.back());
        stack.pop_back();
        if (top && top->IsAlive()) colliderObject = std::move(top);
        else break;  // died with its scene: a new copy serves instead
    }
    if (!colliderObject) colliderObject = MakeObject();
    bc = Shape<engine::BoxCollider>(colliderObject);
    sc = Shape<engine::SphereCollider>(colliderObject);
    mc = Shape<engine::MeshCollider>(colliderObject);
    cc = Shape<engine::CapsuleCollider>(colliderObject);

    const auto& t = def.tran();
    auto tr = colliderObject->transform();
    // Position, rotation and scale are all written, as a reused object still has those of its last
    // record.
    tr->SetPosition(engine::Vector3(t.x(), t.y(), t.z()));
    tr->SetLocalRotation(engine::Quaternion(t.rotatex(), t.rotatey(), t.rotatez(), t.rotatew()));
    tr->SetLocalScale(engine::Vector3(t.scalex(), t.scaley(), t.scalez()));

    type = def.type();
    const engine::Vector3 centre(def.centerx(), def.centery(), def.centerz());
    // Only the shape that matches the type receives values; the others keep theirs and are
    // switched off below.
    switch (type) {
        case 1:
            bc->SetCenter(centre);
            bc->SetSize(engine::Vector3(def.sizex(), def.sizey(), def.sizez()));
            break;
        case 2:
            sc->SetCenter(centre);
            sc->SetRadius(def.radius());
            break;
        case 4:
            mc->SetSharedMesh(LoadCollisionMesh(def.mesh()));
            break;
        case 8:
            cc->SetCenter(centre);
            cc->SetRadius(def.radius());
            // The record's size isn't read for a capsule: the height is a constant and only the
            // radius varies.
            cc->SetHeight(kCapsuleHeight);
            break;
        default:
            break;
    }
    // Leaves exactly one shape enabled: type 4 turns the mesh on and the box, sphere and capsule
    // off, whichever was on before.
    if (type == 1 || type == 2 || type == 4 || type == 8) {
        bc->SetEnabled(type == 1);
        sc->SetEnabled(type == 2);
        mc->SetEnabled(type == 4);
        cc->SetEnabled(type == 8);
    }
    // Last, so that the object becomes active with its place and shape already set.
    colliderObject->SetActive(true);
}

WorldCollider::~WorldCollider() {
    // An object that died with its scene must not reach the stack, nor be touched here.
    if (!colliderObject || !colliderObject->IsAlive()) return;
    colliderObject->SetActive(false);
    bc->SetEnabled(false);
    sc->SetEnabled(false);
    mc->SetEnabled(false);
    colliderStack().push_back(colliderObject);
}

// Switches only the shape chosen at construction, so enabling can't bring up a second one. Other
// types do nothing.
void WorldCollider::Enable(bool enable) {
    switch (type) {
        case 1: bc->SetEnabled(enable); break;
        case 2: sc->SetEnabled(enable); break;
        case 4: mc->SetEnabled(enable); break;
        case 8: cc->SetEnabled(enable); break;
        default: break;
    }
}

}  // namespace world
