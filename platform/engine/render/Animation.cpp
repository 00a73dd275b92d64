/*
 * Keeps a clock for each named clip and logs starts and stops to RenderLog; it moves no object
 * itself. Play halts the other clips and starts one, Update advances it by the frame's time until
 * it runs off either end, and Stop resets the lot.
 */
#include "platform/engine/render/Animation.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/engine/render/RenderLog.h"
#include "platform/engine/ui/UIFields.h"

namespace engine {

void Animation::AddClip(const std::string& name, float length) {
    const float l = std::isfinite(length) && length > 1e-4f ? length : 1e-4f;
    // A known name gets just the new length; its time, speed and playing state stay.
    if (AnimationState* s = GetState(name)) {
        s->length = l;
        return;
    }
    clips_.push_back({name, l, 0.0f, 1.0f, false});
}

AnimationState* Animation::GetState(const std::string& name) {
    for (auto& s : clips_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

void Animation::Record(bool play, const AnimationState& s) {
    // Without a record from the log, nothing is noted and playback goes on as usual.
    if (EffectRecord* e = RenderLog::Instance().AddEffect()) {
        e->kind = play ? EffectKind::AnimationPlay : EffectKind::AnimationStop;
        e->componentId = GetInstanceID();
        e->source = GetLifeToken();
        e->name = s.name;
        e->speed = s.speed;
    }
}

bool Animation::Play(const std::string& name) {
    AnimationState* target = GetState(name);
    // An unknown name changes nothing, so a clip already playing goes on.
    if (!target) return false;
    for (auto& s : clips_) {
        if (&s != target && s.playing) {
            s.playing = false;
            s.time = 0.0f;
        }
    }
    // A clip that ran to its end starts over; one under way goes on from where it is.
    if (!target->playing && target->time >= target->length) target->time = 0.0f;
    // Done before Record, so the logged speed is finite.
    if (!std::isfinite(target->speed)) target->speed = 1.0f;
    target->playing = true;
    Record(true, *target);
    return true;
}

void Animation::Stop() {
    for (auto& s : clips_) {
        // Recorded before the flag is cleared, and just for clips that were playing.
        if (s.playing) Record(false, s);
        s.playing = false;
        s.time = 0.0f;
    }
}

void Animation::Rewind(const std::string& name) {
    if (AnimationState* s = GetState(name)) s->time = 0.0f;
}

bool Animation::isPlaying() const {
    for (const auto& s : clips_) {
        if (s.playing) return true;
    }
    return false;
}

bool Animation::IsPlaying(const std::string& name) const {
    for (const auto& s : clips_) {
        if (s.name == name) return s.playing;
    }
    return false;
}

void Animation::Update() {
    for (auto& s : clips_) {
        if (!s.playing) continue;
        if (!std::isfinite(s.speed)) s.speed = 1.0f;
        s.time += Time::deltaTime() * s.speed;
        if (s.time >= s.length || s.time < 0.0f) {
            // A finished clip rests at its length, which is how Play knows to start it over: at
            // length 1, a step from 0.95 to 1.05 leaves it at 1. A negative speed ends at 0
            // instead.
            s.time = s.time < 0.0f ? 0.0f : s.length;
            s.playing = false;
        }
    }
}

void Animation::LoadFields(const nlohmann::json& fields) {
    std::vector<std::string> names;
    UIFields::Read(fields, "clips", names);
    for (const auto& n : names) AddClip(n, 1.0f);
}

}  // namespace engine
