#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "tables/data/client.pb.h"

namespace world {

// One static obstacle of the streamed scenery: a pooled collider object shaped after its record.
// Destruction hands the object back to the pool shared by the process. Main thread only.
class WorldCollider {
public:
    static constexpr const char* kTemplate = "WorldCollider";
    static constexpr float kCapsuleHeight = 20.0f;

    WorldCollider(std::int64_t id, const msg::client::ColliderDef& colliderDef);
    ~WorldCollider();
    WorldCollider(const WorldCollider&) = delete;
    WorldCollider& operator=(const WorldCollider&) = delete;

    // Switches the shape of its type on or off; other types change nothing.
    void Enable(bool enable);

    // The idle objects (top last); they may have died with their scene.
    static std::vector<std::shared_ptr<engine::GameObject>>& colliderStack();

    std::shared_ptr<engine::GameObject> colliderObject;
    std::int32_t type = 0;
    std::shared_ptr<engine::BoxCollider> bc;
    std::shared_ptr<engine::SphereCollider> sc;
    std::shared_ptr<engine::MeshCollider> mc;
    std::shared_ptr<engine::CapsuleCollider> cc;

private:
    static std::shared_ptr<engine::GameObject> MakeObject();
};

}  // namespace world
