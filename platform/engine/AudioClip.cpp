/*
 * Turns a small JSON text into the metadata of a clip, or into a log line and a null pointer at
 * the first value that fails its check. The length is required, while frequency and channels fall
 * back to 44100 and 1 when their keys are absent; a key that is present but wrong is refused, not
 * defaulted.
 */
#include "platform/engine/AudioClip.h"

#include <cmath>

#include "nlohmann/json.hpp"
#include "platform/engine/Debug.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::FromDescriptor(const std::string& name, const std::string& text) {
    // With exceptions turned off, the parser returns a discarded value for malformed text instead
    // of throwing.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Debug::LogError("audio clip " + name + " is not a descriptor");
        return nullptr;
    }
    double length = 0.0;
    std::int64_t frequency = 44100, channels = 1;
    auto len = j.find("length");
    if (len == j.end() || !len->is_number() || !std::isfinite(len->get<double>()) || len->get<double>() < 0.0 ||
        len->get<double>() > 86400.0) {
        Debug::LogError("audio clip " + name + ": length must be a number of seconds from 0 to 86400");
        return nullptr;
    }
    length = len->get<double>();
    if (auto f = j.find("frequency"); f != j.end()) {
        // A fraction such as 44100.5 is refused, not rounded. The range is checked in 64 bits, so
        // the later cast to int cannot truncate.
        if (!f->is_number_integer() || f->get<std::int64_t>() < 1 || f->get<std::int64_t>() > 768000) {
            Debug::LogError("audio clip " + name + ": frequency out of range");
            return nullptr;
        }
        frequency = f->get<std::int64_t>();
    }
    if (auto c = j.find("channels"); c != j.end()) {
        if (!c->is_number_integer() || c->get<std::int64_t>() < 1 || c->get<std::int64_t>() > 16) {
            Debug::LogError("audio clip " + name + ": channels out of range");
            return nullptr;
        }
        channels = c->get<std::int64_t>();
    }
    return std::make_shared<AudioClip>(name, static_cast<float>(length), static_cast<int>(frequency),
                                       static_cast<int>(channels));
}

}  // namespace engine
