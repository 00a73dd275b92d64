#pragma once

namespace engine {

// The listener: the master volume every sound is heard at (0 to 1).
class AudioListener {
public:
    static float volume();
    static void SetVolume(float v);  // clamped to 0..1; NaN reads as 0
    static bool pause();
    static void SetPause(bool p);
    static void Reset();
};

}  // namespace engine
