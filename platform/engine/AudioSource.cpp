/*
 * Simulates playback with two flags and a position: Update advances time_ while playing_ is set
 * and paused_ is not, and Record reports the requests and the natural end of a clip to the
 * AudioLog. Play, Stop and the end of a clip put the position back to zero, while Pause keeps it
 * for UnPause. The logged volume is the source's own; mute_ and the listener's volume do not enter
 * it.
 */
#include "platform/engine/AudioSource.h"

#include <cmath>

#include "nlohmann/json.hpp"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace engine {

AudioSource::AudioSource() { SetName("AudioSource"); }

void AudioSource::SetVolume(float v) {
    if (!(v >= 0.0f)) v = 0.0f;
    volume_ = v > 1.0f ? 1.0f : v;
}

void AudioSource::Record(AudioEvent::Action a, const std::string& clipName, float vol) {
    auto go = gameObject();
    AudioLog::Add({a, GetInstanceID(), go ? go->GetName() : std::string(), clipName, vol, loop_, Time::frameCount()});
}

void AudioSource::Play() {
    time_ = 0.0f;
    paused_ = false;
    // Without a clip the request is still logged, with an empty clip name, but the source does not
    // count as playing and no Ended follows.
    playing_ = clip_ != nullptr;
    Record(AudioEvent::Action::Play, clip_ ? clip_->GetName() : std::string(), volume_);
}

void AudioSource::Stop() {
    // Read before the flag is cleared, so stopping an idle source logs nothing. A paused source
    // still has playing_ set, so its Stop is logged.
    const bool was = playing_;
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
    if (was) Record(AudioEvent::Action::Stop, clip_ ? clip_->GetName() : std::string(), volume_);
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    Record(AudioEvent::Action::Pause, clip_ ? clip_->GetName() : std::string(), volume_);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    Record(AudioEvent::Action::UnPause, clip_ ? clip_->GetName() : std::string(), volume_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) return;
    Record(AudioEvent::Action::PlayOneShot, clip->GetName(), volume_ * volumeScale);
}

void AudioSource::LoadFields(const nlohmann::json& fields) {
    if (!fields.is_object()) return;
    // A key that is missing or of another type leaves its field as it was.
    if (auto it = fields.find("loop"); it != fields.end() && it->is_boolean()) loop_ = it->get<bool>();
    if (auto it = fields.find("mute"); it != fields.end() && it->is_boolean()) mute_ = it->get<bool>();
    if (auto it = fields.find("playOnAwake"); it != fields.end() && it->is_boolean()) playOnAwake_ = it->get<bool>();
    if (auto it = fields.find("volume"); it != fields.end() && it->is_number()) SetVolume(it->get<float>());
}

void AudioSource::Awake() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::Update() {
    if (!playing_ || paused_ || !clip_) return;
    time_ += Time::unscaledDeltaTime();
    const float len = clip_->length();
    if (time_ < len) return;
    // A looping clip of length zero falls through and ends, because fmod by zero would turn time_
    // into NaN.
    if (loop_ && len > 0.0f) {
        // Keeps the overshoot so that loops do not drift: 1.6 s into a 1.5 s clip continues at 0.1
        // s.
        time_ = std::fmod(time_, len);
        return;
    }
    playing_ = false;
    time_ = 0.0f;
    Record(AudioEvent::Action::Ended, clip_->GetName(), volume_);
}

void AudioSource::OnDisable() {
    // A disabled source falls silent, as on the device.
    if (playing_) Stop();
}

}  // namespace engine
