/*
 * Keeps one marker alive for each monster in the shared world-object directory. A refresh first
 * drops the markers whose id has left the directory, then takes one frame snapshot and hands it to
 * each monster's marker, copying the template when an id has none yet. Without a bound template a
 * refresh does nothing.
 */
#include "world/screens/MonsterTips.h"

#include "app/state/GameInstance.h"
#include "app/ui/UIClassRegistry.h"
#include "platform/engine/GameObject.h"
#include "ui/UIFind.h"
#include "world/screens/MonsterTip.h"

namespace world {

namespace {
const bool kRegistered = (app::RegisterUIClassAndComponent<MonsterTips>("MonsterTips"), true);
}  // namespace

// Nothing opens the container, so the template is taken from the layout when it starts.
void MonsterTips::OnStart() { BindTemplate(); }

void MonsterTips::OnShow(const core::BoxedValue& data) {
    (void)data;
    BindTemplate();
}

void MonsterTips::BindTemplate() { mMonsterTip = ui::UIFind::Get<MonsterTip>(transform(), "mMonsterTip"); }

void MonsterTips::Refresh() {
    if (!engine::Alive(mMonsterTip)) return;
    const auto& objects = app::GameInstance::Instance().allWorldObjDics;
    gone_.clear();
    // Ids are collected first because erasing inside this loop would invalidate the iterator it
    // stands on.
    for (const auto& [id, tip] : DicmMonsterTip) {
        if (objects.find(id) == objects.end()) gone_.push_back(id);
    }
    for (const auto id : gone_) {
        auto found = DicmMonsterTip.find(id);
        if (found->second) {
            if (auto go = found->second->gameObject(); engine::Alive(go)) engine::EngineObject::Destroy(go);
        }
        DicmMonsterTip.erase(found);
    }
    const auto frame = MonsterTip::Frame::Now();
    for (const auto& [id, obj] : objects) {
        if (!obj || obj->type != msg::enums::monster) continue;
        auto& tip = DicmMonsterTip[id];
        // A new id starts as a null entry, so it takes the same path as a destroyed marker; a
        // failed copy is tried again on the next refresh.
        if (!engine::Alive(tip)) {
            auto copy = engine::GameObject::Instantiate(mMonsterTip->gameObject(), transform());
            tip = copy ? copy->GetComponent<MonsterTip>() : nullptr;
            if (!tip) continue;
        }
        tip->Show(*obj, frame);
    }
}

}  // namespace world
