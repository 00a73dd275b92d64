/*
 * Holds the event list, the master volume and the pause flag in one process-wide state, which
 * AudioLog and AudioListener both reach through S().
 */
#include "platform/engine/AudioLog.h"

#include "platform/engine/AudioListener.h"
#include "platform/runtime/StateRegistry.h"

namespace engine {
namespace {

struct AudioState {
    std::vector<AudioEvent> events;
    float volume = 1.0f;
    bool pause = false;
};

AudioState& S() {
    // Built on first use and never deleted. The registered callback calls S() again, so it must
    // not run before this initialiser has returned.
    static AudioState* s = [] {
        auto* st = new AudioState();
        platform::StateRegistry::Register("engine.Audio", [] {
            AudioLog::Clear();
            AudioListener::Reset();
        });
        return st;
    }();
    return *s;
}

}  // namespace

void AudioLog::Add(AudioEvent e) {
    // Recording is for tests and diagnostics; keep it bounded in long runs.
    auto& ev = S().events;
    // The older half goes in one move: at 100000 entries, 50000 remain and the new event becomes
    // number 50001.
    if (ev.size() >= 100000) ev.erase(ev.begin(), ev.begin() + 50000);
    ev.push_back(std::move(e));
}

const std::vector<AudioEvent>& AudioLog::Events() { return S().events; }

void AudioLog::Clear() { S().events.clear(); }

float AudioListener::volume() { return S().volume; }

void AudioListener::SetVolume(float v) {
    if (!(v >= 0.0f)) v = 0.0f;
    if (v > 1.0f) v = 1.0f;
    S().volume = v;
}

bool AudioListener::pause() { return S().pause; }

void AudioListener::SetPause(bool p) { S().pause = p; }

void AudioListener::Reset() {
    S().volume = 1.0f;
    S().pause = false;
}

}  // namespace engine
