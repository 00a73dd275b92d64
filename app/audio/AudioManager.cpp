/*
 * Controls one shared background-music source; playing, pausing and stopping all reach it through
 * Source(), which throws until SetBGAudioSource has been called.
 */
#include "app/audio/AudioManager.h"

#include <utility>

#include "platform/runtime/DroppedOnReset.h"
#include "platform/runtime/Exceptions.h"

namespace app {

AudioManager& AudioManager::Instance() {
    return platform::DroppedOnReset<AudioManager>::Instance("app.AudioManager");
}

engine::AudioSource& AudioManager::Source() const {
    if (!bgAudioSource_) throw platform::NullReferenceException("The background music source is not set.");
    return *bgAudioSource_;
}

void AudioManager::SetBGAudioSource(std::shared_ptr<engine::AudioSource> _as) {
    // Checked before the assignment, so a null argument leaves the former source in place.
    if (!_as) throw platform::NullReferenceException("The background music source is none.");
    bgAudioSource_ = std::move(_as);
    bgAudioSource_->SetLoop(true);
}

void AudioManager::PlayerBGAudio(std::shared_ptr<engine::AudioClip> audio, PLayBGAudioType at) {
    engine::AudioSource& source = Source();
    // Clips are compared by pointer. With Goon, the same clip still starts again if it was paused
    // or stopped.
    if (at == PLayBGAudioType::Goon && source.clip() == audio && source.isPlaying()) return;
    source.Stop();
    source.SetClip(std::move(audio));
    source.Play();
}

void AudioManager::MuteBGAudio() { Source().Pause(); }

void AudioManager::StopBGAudio() { Source().Stop(); }

}  // namespace app
