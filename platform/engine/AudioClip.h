#pragma once

#include <memory>
#include <string>

#include "platform/engine/EngineObject.h"

namespace engine {

// A sound asset. Headless: only what playing it needs to know, read from a small descriptor
//   { "length": 1.5, "frequency": 44100, "channels": 2 }
class AudioClip : public EngineObject {
public:
    AudioClip(std::string name, float length, int frequency = 44100, int channels = 1)
        : EngineObject(std::move(name)), length_(length), frequency_(frequency), channels_(channels) {}

    float length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }

    // None (with a log line) for a descriptor that is not JSON or holds values out of range.
    static std::shared_ptr<AudioClip> FromDescriptor(const std::string& name, const std::string& text);

private:
    float length_;
    int frequency_;
    int channels_;
};

}  // namespace engine
