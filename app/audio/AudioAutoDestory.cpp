/*
 * Polls a sound object's source and, once it is silent, returns its play to AudioInstance and
 * destroys the object.
 */
#include "app/audio/AudioAutoDestory.h"

#include "app/audio/AudioInstance.h"
#include "platform/engine/GameObject.h"

namespace app {

void AudioAutoDestory::Start() {
    if (auto go = gameObject()) audioSource_ = go->GetComponent<engine::AudioSource>();
}

void AudioAutoDestory::Update() {
    ++refreshID_;
    if (refreshID_ > 1) refreshID_ = 0;
    if (refreshID_ != 0) return;
    // A missing source counts as a sound that has ended.
    if (engine::Alive(audioSource_) && audioSource_->isPlaying()) return;
    GiveBack();
    if (auto go = gameObject()) engine::EngineObject::Destroy(go);
}

void AudioAutoDestory::OnDestroy() { GiveBack(); }

void AudioAutoDestory::GiveBack() {
    // Destroying the object in Update leads to OnDestroy and so to a second call; without the flag
    // that call would give back another play of the same id.
    if (givenBack_) return;
    givenBack_ = true;
    AudioInstance::Instance().Remove(audioId_);
}

}  // namespace app
