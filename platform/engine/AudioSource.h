#pragma once

#include <memory>

#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioLog.h"
#include "platform/engine/Component.h"

namespace engine {

// A sound source on a scene object. Headless: it keeps the play position of its clip, advanced by
// the frame loop in device time, and records every request in the AudioLog. A clip that is not
// looping stops by itself when its length has been played.
class AudioSource : public Component {
public:
    AudioSource();

    std::shared_ptr<AudioClip> clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    bool loop() const { return loop_; }
    void SetLoop(bool v) { loop_ = v; }
    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to 0..1
    bool mute() const { return mute_; }
    void SetMute(bool v) { mute_ = v; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool v) { playOnAwake_ = v; }

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    float time() const { return time_; }

    // Starts the clip from the beginning (does nothing audible without a clip).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once over whatever the source plays; recorded, without changing the source's clip.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);

    // Fields: { "loop": bool, "volume": number, "playOnAwake": bool, "mute": bool }
    void LoadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Record(AudioEvent::Action a, const std::string& clipName, float vol);

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool playOnAwake_ = false;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
};

}  // namespace engine
