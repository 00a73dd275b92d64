/*
 * Treats the back of a vector as a stack, so neither operation shifts the other elements.
 */
#include "app/resources/SceneObjectPool.h"

namespace app {

std::shared_ptr<engine::GameObject> SceneObjectPool::Pop() {
    if (objs.empty()) return nullptr;
    auto top = std::move(objs.back());
    objs.pop_back();
    return top;
}

void SceneObjectPool::Push(std::shared_ptr<engine::GameObject> obj) { objs.push_back(std::move(obj)); }

}  // namespace app
