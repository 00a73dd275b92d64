/*
 * Tracks whether a particle system plays and adds an effect record to the render log when it
 * starts or stops. Play and Stop either act on this component alone or walk the object's
 * hierarchy, and both ways end in PlaySelf or StopSelf, which change the state and write the
 * record.
 */
#include "platform/engine/render/ParticleSystem.h"

#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/RenderLog.h"
#include "platform/engine/ui/UIFields.h"

namespace engine {

// playing_ is not copied, so a copy starts out stopped even when its source is playing.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other), startColor_(other.startColor_), playOnAwake_(other.playOnAwake_) {
    ExcludeFromFramePasses();
}

void ParticleSystem::PlaySelf() {
    if (!IsAlive()) return;
    // Set before the record is requested: AddEffect gives null once the frame's list is full, and
    // the state must hold even then.
    playing_ = true;
    if (EffectRecord* e = RenderLog::Instance().AddEffect()) {
        e->kind = EffectKind::ParticlePlay;
        e->componentId = GetInstanceID();
        e->source = GetLifeToken();
        e->color = startColor_;
    }
}

void ParticleSystem::StopSelf() {
    if (!playing_) return;
    playing_ = false;
    if (EffectRecord* e = RenderLog::Instance().AddEffect()) {
        e->kind = EffectKind::ParticleStop;
        e->componentId = GetInstanceID();
        e->source = GetLifeToken();
        e->color = startColor_;
    }
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) {
        PlaySelf();
        return;
    }
    auto go = gameObject();
    // Without an object there is no hierarchy to search, so not even this system plays.
    if (!go) return;
    for (auto& p : go->GetComponentsInChildren<ParticleSystem>(true)) p->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren) {
    if (!withChildren) {
        StopSelf();
        return;
    }
    auto go = gameObject();
    if (!go) return;
    for (auto& p : go->GetComponentsInChildren<ParticleSystem>(true)) p->StopSelf();
}

void ParticleSystem::SetStartColor(const Color& c) {
    if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b) || !std::isfinite(c.a)) {
        Debug::LogError("ParticleSystem: start colour not finite; refused");
        return;
    }
    startColor_ = c;
}

void ParticleSystem::OnEnable() {
    // OnDisable resets playing_ without a stop record, and enabling again plays anew.
    if (playOnAwake_) PlaySelf();
}

void ParticleSystem::LoadFields(const nlohmann::json& fields) {
    Color c = startColor_;
    UIFields::Read(fields, "startColor", c);
    SetStartColor(c);
    UIFields::Read(fields, "playOnAwake", playOnAwake_);
}

}  // namespace engine
