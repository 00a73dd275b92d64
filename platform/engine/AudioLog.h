#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What the audio sources were asked to do, in order, so tests can check what was heard.
struct AudioEvent {
    enum class Action { Play, Stop, Pause, UnPause, PlayOneShot, Ended };
    Action action;
    std::int64_t sourceId;   // instance id of the audio source
    std::string objectName;  // name of its scene object
    std::string clip;        // clip name, empty for none
    float volume;
    bool loop;
    std::int32_t frame;
};

class AudioLog {
public:
    static void Add(AudioEvent e);
    static const std::vector<AudioEvent>& Events();
    static void Clear();
};

}  // namespace engine
