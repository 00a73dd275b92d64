// The lightning of the player and the robots, the light flash and the heal.
#include <algorithm>
#include "arena/battle/ArenaAssets.h"
#include "arena/battle/ArenaNames.h"

#include "app/audio/AudioInstance.h"
#include "app/boot/GameBoot.h"
#include "app/resources/ResourceManager.h"
#include "app/state/GameInstance.h"
#include "app/time/TimeInstance.h"
#include "arena/battle/ArenaCrowd.h"
#include "arena/battle/ArenaModule.h"
#include "crowd/TroopManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/tween/TweenEngine.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/PlayerTroopData.h"

namespace arena::battle {
namespace {

using engine::Vector3;

// Gives false when there is no crowd manager, when the troop has no crowd index, or when the crowd
// can't give a position. Callers move an effect only on true, so an unfilled position is never
// applied. The direction is needed for the call and then dropped.
bool HeroPos(const world::PlayerTroopData& troop, Vector3& pos) {
    Vector3 dir;
    auto* crowdManager = Crowd();
    const auto index = IndexOf(troop);
    return crowdManager && index >= 0 && crowdManager->GetTroopHeroPos(index, pos, dir);
}

// Falls back to an empty object carrying the asset's name when no template is found, so a cast
// still has a transform to place and a life token for its timer.
std::shared_ptr<engine::GameObject> MakeEffect(std::string_view asset) {
    auto prefab = ArenaAssets::LoadTemplate(asset);
    return prefab ? engine::GameObject::Instantiate(prefab) : engine::GameObject::Create(std::string(asset));
}

// Looks only at the root objects of the active scene, and the first one with this name decides the
// result. A light lower in the tree is not found, and the result can be null.
std::shared_ptr<engine::Light> SceneLight() {
    auto scene = engine::SceneManager::Instance().GetActiveScene();
    if (!scene) return nullptr;
    for (const auto& root : scene->GetRootGameObjects())
        if (root && root->GetName() == "Directional Light") return root->GetComponent<engine::Light>();
    return nullptr;
}

constexpr float kHitScale = 3.5f, kMissScale = 3.0f, kEffectSeconds = 2.0f;

}  // namespace

// The hit shared by UseSkill and AI_UseSkill. The damage source is set before the damage is dealt,
// because VisitTroop reads it to find the killer once the crowd reports the target dead.
void ArenaModule::LightningHit(world::PlayerTroopData& caster, world::PlayerTroopData& target) {
    // The clamp keeps the index inside the list even if the random call were to return its upper
    // bound: with three sounds a 3 would become 2.
    const auto pick = std::clamp(engine::Random::Range(0, static_cast<std::int32_t>(kLightningSounds.size())), 0,
                                 static_cast<std::int32_t>(kLightningSounds.size()) - 1);
    app::AudioInstance::Instance().Play(kLightningSounds[static_cast<std::size_t>(pick)], 1.0f);
    // The caster comes in as a plain reference, but the source needs the shared record. Comparing
    // the pointers makes sure that the record under this id is really this caster.
    const auto found = troops.find(caster.id);
    if (found != troops.end() && found->second.get() == &caster) target.DamageSourceTroop = found->second;
    const auto targetIndex = IndexOf(target);
    if (caster.ControlCharacterMovement && targetIndex >= 0)
        caster.ControlCharacterMovement->DoDamage(targetIndex, static_cast<std::int32_t>(crowd::SkillType::Lightning1));
    RefreshWidget(target, true);
}

// The cooldown starts at once, with or without a target, and Update counts it down only while the
// state is Fight. A cast without a target still plays the effect, at the player and a little
// smaller.
void ArenaModule::UseSkill() {
    Skill_NowCDTime = Skill_MaxCDTime;
    // Made once per duel and reused; the scene's end takes it, so a dead one is made again.
    if (!skillEffectTran || !skillEffectTran->IsAlive()) {
        auto effect = MakeEffect(names::kLightning);
        skillEffectTran = effect->transform();
        skillParticle = effect->GetComponentInChildren<engine::ParticleSystem>(true);
    }
    auto particleObject = (skillParticle && skillParticle->IsAlive()) ? skillParticle->gameObject() : nullptr;
    // The timer of an earlier cast hid the object, so it has to be shown again before it can play.
    if (particleObject) particleObject->SetActive(true);
    auto target = TargetTroop;
    auto player = troops.find(0);
    if (target && player != troops.end() && player->second) {
        LightningHit(*player->second, *target);
        SkillLight(engine::Color(0.3f, 0.3f, 1.0f, 1.0f));
        if (particleObject) {
            // The timer holds only a weak pointer, so it doesn't keep the effect alive past the
            // scene. It hides the object instead of destroying it, because the next cast uses it
            // again.
            std::weak_ptr<engine::GameObject> weak = particleObject;
            app::TimeInstance::Instance().AddTimerCallback(
                kEffectSeconds,
                [weak] {
                    if (auto p = weak.lock(); p && p->IsAlive()) p->SetActive(false);
                },
                false, particleObject->GetLifeToken());
        }
        Vector3 at;
        if (HeroPos(*target, at)) skillEffectTran->SetPosition(at);
        skillEffectTran->SetLocalScale(Vector3(kHitScale, kHitScale, kHitScale));
    } else {
        if (player != troops.end() && player->second && player->second->gameObject && player->second->gameObject->IsAlive())
            skillEffectTran->SetPosition(player->second->gameObject->transform()->position());
        skillEffectTran->SetLocalScale(Vector3(kMissScale, kMissScale, kMissScale));
    }
    // Played last, when the position and scale of this cast are already set.
    if (skillParticle && skillParticle->IsAlive()) skillParticle->Play();
}

// The share of the cooldown still to wait: 1 right after a cast, and 0.25 with 3 of 12 seconds
// left. A maximum of zero gives 0 instead of a division by zero.
float ArenaModule::GetSkillProgress() const {
    return Skill_MaxCDTime != 0.0f ? Skill_NowCDTime / Skill_MaxCDTime : 0.0f;
}

// Rises to the flash in 0.1 seconds, then fades back in 0.75. Running tweens are killed first so
// that two flashes don't pull on the same light, and the way back leads to the stored basic
// values, not to whatever the light shows now.
void ArenaModule::SkillLight(const engine::Color& color) {
    auto light = SceneLight();
    if (!light) return;
    auto& tweens = engine::TweenEngine::Instance();
    tweens.Kill(*light);
    const engine::Color basicColor = Basic_Light_Color;
    const float basicIntensity = Basic_Light_Intensity;
    engine::TweenEngine::ColorTo(light, color, 0.1f);
    std::weak_ptr<engine::Light> weak = light;
    // The callback copies the basic values and holds the light weakly. It touches neither the
    // module nor a light that died during the rise.
    engine::TweenEngine::IntensityTo(light, 5.0f, 0.1f)->OnComplete([weak, basicColor, basicIntensity] {
        auto l = weak.lock();
        if (!l || !l->IsAlive()) return;
        engine::TweenEngine::ColorTo(l, basicColor, 0.75f);
        engine::TweenEngine::IntensityTo(l, basicIntensity, 0.75f);
    });
}

// Does nothing in level 1, stage 1. Unlike the player's single reused effect, each cast here makes
// its own object and destroys it after the timer, so several robots can cast at the same time.
void ArenaModule::AI_UseSkill(world::PlayerTroopData& caster, world::PlayerTroopData& target) {
    if (NowArenaLevel == 1 && NowArenaStage == 1) return;
    auto effect = MakeEffect(names::kLightning);
    LightningHit(caster, target);
    std::weak_ptr<engine::GameObject> weak = effect;
    app::TimeInstance::Instance().AddTimerCallback(
        kEffectSeconds,
        [weak] {
            if (auto e = weak.lock(); e && e->IsAlive()) engine::EngineObject::Destroy(e);
        },
        false, effect->GetLifeToken());
    Vector3 at;
    // Without a hero position the effect stays where it was created, and the damage has been dealt
    // already.
    if (HeroPos(target, at)) effect->transform()->SetPosition(at);
    effect->transform()->SetLocalScale(Vector3(kHitScale, kHitScale, kHitScale));
    const auto systems = effect->GetComponentsInChildren<engine::ParticleSystem>(true);
    for (const auto& system : systems) system->SetStartColor(engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    if (!systems.empty()) systems.front()->Play();
}

// Needs at least 1 power and a cooldown that has run out. The visual part depends on a live scene
// object, the healing only on the crowd, so a troop without an object is still healed.
void ArenaModule::UseSkillHpUp(world::PlayerTroopData& troop) {
    if (troop.nowPower < 1 || troop.SkillCDTime_HpUp1 > 0.0f) return;
    troop.SkillCDTime_HpUp1 = 2.0f;
    if (troop.gameObject && troop.gameObject->IsAlive()) {
        auto effect = MakeEffect(names::kHeal);
        // As a child of the troop's object the effect moves along with it.
        effect->transform()->SetParent(troop.gameObject->transform(), false);
        effect->transform()->SetLocalPosition(Vector3(0, 0, 0));
        effect->transform()->SetLocalScale(Vector3(1.5f, 1.5f, 1.5f));
        std::weak_ptr<engine::GameObject> weak = effect;
        app::TimeInstance::Instance().AddTimerCallback(
            3.0f,
            [weak] {
                // The troop's object may be destroyed before the timer fires, so the effect is
                // checked again here.
                if (auto e = weak.lock(); e && e->IsAlive()) engine::EngineObject::Destroy(e);
            },
            false, effect->GetLifeToken());
    }
    auto* crowdManager = Crowd();
    const auto index = IndexOf(troop);
    if (crowdManager && index >= 0) crowdManager->HpUp(index, 0.3f);
}

}  // namespace arena::battle
