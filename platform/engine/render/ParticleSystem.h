#pragma once

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

namespace engine {

// A particle effect, as a record: whether it plays and the colour new particles start with.
// Play and Stop are recorded in the render log's current frame.
class ParticleSystem : public Component {
public:
    ParticleSystem() { ExcludeFromFramePasses(); }
    ParticleSystem(const ParticleSystem& other);

    // Plays this system and, with `withChildren`, every particle system below its object
    // (active or not, as the engine does).
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    bool isPlaying() const { return playing_; }

    const Color& startColor() const { return startColor_; }
    // Non-finite components are refused with one log line.
    void SetStartColor(const Color& c);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool v) { playOnAwake_ = v; }

    // "startColor", "playOnAwake".
    void LoadFields(const nlohmann::json& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override { playing_ = false; }

private:
    void PlaySelf();
    void StopSelf();

    Color startColor_ = Color::white();
    bool playOnAwake_ = false;
    bool playing_ = false;
};

}  // namespace engine
