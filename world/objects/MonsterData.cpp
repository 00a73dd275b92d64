/*
 * Passes a monster's power changes to the shared ChangeProperty body and, on removal, closes its
 * widget if one opened and returns a live scene object to the pool under assetName.
 */
#include "world/objects/MonsterData.h"

#include "app/resources/SceneObjectPoolManager.h"
#include "app/ui/UIManager.h"

namespace world {

MonsterData::MonsterData() = default;

void MonsterData::PropertyChange(std::int64_t nowHP, std::int32_t count, bool createUi, std::int64_t damage) {
    (void)damage;
    ChangeProperty(nowHP, count, createUi, 0.0f);
}

void MonsterData::DestroyObject() {
    if (uiMapWidget) app::UIManager::Instance().Close3DUI("UIMapWidgets", id);
    if (engine::Alive(gameObject)) app::SceneObjectPoolManager::Instance().CacheObject(assetName, gameObject, nullptr);
}

}  // namespace world
