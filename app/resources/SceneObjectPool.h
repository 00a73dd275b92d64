#pragma once

#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"

namespace app {

// Inactive scene objects copied from one asset, last parked first out.
class SceneObjectPool {
public:
    // The top object, or none when the pool is empty.
    std::shared_ptr<engine::GameObject> Pop();
    void Push(std::shared_ptr<engine::GameObject> obj);
    std::size_t Count() const { return objs.size(); }

    std::vector<std::shared_ptr<engine::GameObject>> objs;
};

}  // namespace app
