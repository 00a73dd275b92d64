/*
 * Keeps a list of named states and moves the playing one on with the frame time. Play copies the
 * found state's name and length and fills in an effect record; Update works from those copies, not
 * the list. LoadFields goes through AddState and SetSpeed, so loaded values meet the same checks.
 */
#include "platform/engine/render/Animator.h"

#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/engine/render/RenderLog.h"
#include "platform/engine/ui/UIFields.h"

namespace engine {
namespace {

// NaN and infinity also become 1e-4, so Update never divides by zero.
float ClampLength(float length) { return std::isfinite(length) && length > 1e-4f ? length : 1e-4f; }

}  // namespace

void Animator::AddState(const std::string& name, float length) {
    for (auto& s : states_) {
        if (s.name == name) {
            // A state already playing keeps its old length until the next Play.
            s.length = ClampLength(length);
            return;
        }
    }
    states_.push_back({name, ClampLength(length)});
}

const Animator::State* Animator::Find(const std::string& name) const {
    for (const auto& s : states_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

bool Animator::HasState(const std::string& name) const { return Find(name) != nullptr; }

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    (void)layer;
    const State* s = Find(stateName);
    if (!s) {
        Debug::LogWarning("Animator " + GetName() + ": state " + stateName + " could not be found");
        return;
    }
    current_ = s->name;
    length_ = s->length;
    normalizedTime_ = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
    if (EffectRecord* e = RenderLog::Instance().AddEffect()) {
        e->kind = EffectKind::AnimatorPlay;
        e->componentId = GetInstanceID();
        e->source = GetLifeToken();
        e->name = current_;
        e->speed = speed_;
    }
}

void Animator::SetSpeed(float speed) {
    if (!std::isfinite(speed)) {
        Debug::LogError("Animator: speed not finite; refused");
        return;
    }
    speed_ = speed;
}

void Animator::Update() {
    if (current_.empty()) return;
    // Not wrapped or stopped at 1: at speed 1, a 2 s state gains 0.25 in a 0.5 s frame.
    normalizedTime_ += Time::deltaTime() * speed_ / length_;
}

void Animator::LoadFields(const nlohmann::json& fields) {
    std::vector<std::string> names;
    UIFields::Read(fields, "states", names);
    // This resets a state already known to 1 s.
    for (const auto& n : names) AddState(n);
    float s = speed_;
    UIFields::Read(fields, "speed", s);
    SetSpeed(s);
}

}  // namespace engine
