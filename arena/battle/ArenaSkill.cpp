/*
 * Throws, flies and recycles fireballs. UseSkillFire1 takes an idle object from ListGaFire1 or
 * builds one, then adds a fresh ArenaSkill, whose Init places and aims it. Update moves it until
 * it hits a troop or its time runs out, and Recovery puts the object back in the list without the
 * component. Init must run before the first Update, because an unset token counts as expired and
 * destroys the object.
 */
#include "arena/battle/ArenaSkill.h"
#include "arena/battle/ArenaAssets.h"
#include "arena/battle/ArenaNames.h"

#include "app/boot/GameBoot.h"
#include "app/resources/ResourceManager.h"
#include "arena/battle/ArenaCrowd.h"
#include "arena/battle/ArenaModule.h"
#include "crowd/TroopManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/PlayerTroopData.h"

namespace arena::battle {
namespace {

using engine::Vector3;

// Idle fireballs are not switched off, only parked here, far from the arena's centre.
const Vector3 kPoolPosition(1000.0f, 1000.0f, 1000.0f);

}  // namespace

void ArenaSkill::Init(ArenaModule& module, const std::shared_ptr<world::PlayerTroopData>& troop) {
    module_ = &module;
    alive_ = module.alive_;
    Troop = troop;
    move_speed = kMoveSpeed;
    damage_range = kDamageRange;
    live_time = kLiveTime;
    const auto index = troop ? IndexOf(*troop) : -1;
    Vector3 pos, dir;
    auto* crowdManager = Crowd();
    // Without a crowd position the node stays where it is, but the caster and timers are already
    // set, so the ball still flies and expires.
    if (!crowdManager || index < 0 || !crowdManager->GetTroopHeroPos(index, pos, dir)) return;
    auto node = transform();
    if (!node) return;
    node->SetPosition(Vector3(pos.x, pos.y + 1.5f, pos.z));
    // A zero direction gives nothing to look along, so the old rotation stays.
    if (dir.x != 0.0f || dir.y != 0.0f || dir.z != 0.0f) node->SetRotation(engine::Quaternion::LookRotation(dir));
}

void ArenaSkill::Update() {
    auto object = gameObject();
    if (!object) return;
    // The token is tested first because module_ may dangle once it has expired.
    if (alive_.expired() || module_->gameState == GameState::Finish) {
        engine::EngineObject::Destroy(object);
        return;
    }
    if (!Troop) return;
    live_time -= engine::Time::deltaTime();
    // At 20 units per second for 2 seconds, a ball that hits nothing covers about 40 units.
    if (live_time <= 0.0f) {
        Recovery();
        return;
    }
    auto node = object->transform();
    node->SetPosition(node->position() + node->forward() * (move_speed * engine::Time::deltaTime()));
    auto* crowdManager = Crowd();
    const auto casterIndex = IndexOf(*Troop);
    // A hit may end a troop; the scan walks a copy.
    std::vector<std::shared_ptr<world::PlayerTroopData>> walk;
    for (const auto& [id, troop] : module_->troops) walk.push_back(troop);
    for (const auto& troop : walk) {
        if (troop == Troop || troop->nowPower <= 0) continue;
        if (!troop->gameObject || !troop->gameObject->IsAlive()) continue;
        const auto at = troop->gameObject->transform()->position();
        const auto here = node->position();
        const float dx = at.x - here.x, dz = at.z - here.z;
        // Distance is measured on the ground plane, ignoring height. With a range of 2, a troop
        // exactly 2 away is still hit.
        if (dx * dx + dz * dz > damage_range * damage_range) continue;
        troop->DamageSourceTroop = Troop;
        const auto targetIndex = IndexOf(*troop);
        // When either index is missing no damage is dealt, yet the ball is still spent.
        if (crowdManager && casterIndex >= 0 && targetIndex >= 0)
            crowdManager->DoDamage(casterIndex, targetIndex, crowd::SkillType::Fire1);
        module_->RefreshWidget(*troop, false);
        // One ball hits one troop: with several in range, the first in the order of `troops`, not
        // the nearest.
        Recovery();
        return;
    }
}

void ArenaSkill::Recovery() {
    auto object = gameObject();
    if (!object) return;
    if (alive_.expired() || module_->gameState == GameState::Finish) {
        engine::EngineObject::Destroy(object);
        return;
    }
    module_->ListGaFire1.push_back(object);
    object->transform()->SetPosition(kPoolPosition);
    Troop.reset();
    // Destroys only this component. Left in place, it would sit beside the new one that the next
    // throw adds.
    engine::EngineObject::Destroy(std::static_pointer_cast<engine::EngineObject>(shared_from_this()));
}

void ArenaModule::UseSkillFire1(world::PlayerTroopData& troop) {
    if (troop.nowPower < 1 || troop.SkillCDTime_Fire1 > 0.0f) return;
    const auto found = troops.find(troop.id);
    // Init needs the shared pointer, and the identity check rejects a troop that is no longer the
    // one stored under its id.
    if (found == troops.end() || found->second.get() != &troop) return;
    troop.SkillCDTime_Fire1 = 0.1f;
    std::shared_ptr<engine::GameObject> fireball;
    // Discards null or dead entries until a live object turns up or the pool is empty.
    while (!fireball && !ListGaFire1.empty()) {
        fireball = ListGaFire1.front();
        ListGaFire1.erase(ListGaFire1.begin());
        if (fireball && !fireball->IsAlive()) fireball.reset();
    }
    if (!fireball) {
        fireball = engine::GameObject::Create("SkillFire1");
        // If the template does not load, the ball still flies and hits, only without its effect.
        if (auto prefab = ArenaAssets::LoadTemplate(names::kFireball)) {
            auto effect = engine::GameObject::Instantiate(prefab, fireball->transform(), false);
            effect->transform()->SetLocalPosition(Vector3(0, 0, 0));
            effect->transform()->SetLocalScale(Vector3(0.5f, 0.5f, 0.5f));
        }
    }
    fireball->AddComponent<ArenaSkill>()->Init(*this, found->second);
}

}  // namespace arena::battle
