#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/AudioSource.h"
#include "platform/engine/Component.h"

namespace app {

// On every sound-effect object: once its sound has ended, gives the sound id's play back to the
// sound store and destroys the object. It looks every second frame, so the object goes at most two
// frames after the end. An object destroyed otherwise (with its scene) gives its play back too.
class AudioAutoDestory : public engine::Component {
public:
    std::int32_t AudioId() const { return audioId_; }
    void SetAudioId(std::int32_t id) { audioId_ = id; }
    // Frame parity: 1, 0, 1, 0 ... from the first frame on.
    std::int32_t refreshID() const { return refreshID_; }
    const std::shared_ptr<engine::AudioSource>& audioSource() const { return audioSource_; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void GiveBack();

    std::int32_t audioId_ = 0;
    std::shared_ptr<engine::AudioSource> audioSource_;
    std::int32_t refreshID_ = 0;
    bool givenBack_ = false;
};

}  // namespace app
