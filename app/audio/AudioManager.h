#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"

namespace app {

// Owner of the persistent background-music source, a looping source on the boot object that the
// boot object hands over at start-up. Main thread only.
class AudioManager {
public:
    // How PlayerBGAudio treats a clip that already plays.
    enum class PLayBGAudioType : std::int32_t {
        Goon = 0,    // keep playing it
        Replay = 1,  // start it again
    };

    static AudioManager& Instance();

    // Makes `_as` the persistent background-music source and sets it to loop.
    void SetBGAudioSource(std::shared_ptr<engine::AudioSource> _as);
    // Plays the clip on the persistent source: with Goon a clip that already plays goes on; otherwise
    // the source stops and starts the clip from its beginning. The volume is left as it is.
    void PlayerBGAudio(std::shared_ptr<engine::AudioClip> audio, PLayBGAudioType at);
    void MuteBGAudio();  // pauses the source
    void StopBGAudio();

    const std::shared_ptr<engine::AudioSource>& bgAudioSource() const { return bgAudioSource_; }

private:
    engine::AudioSource& Source() const;

    std::shared_ptr<engine::AudioSource> bgAudioSource_;
};

}  // namespace app
