#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace features::login {

// The video player of the opening movie as this headless client has it: it records what it is
// asked (the URL, the render target, preparing and playing) and decodes nothing; a window back end
// can stream the same URL into the same target.
class OpeningVideoPlayer : public engine::Component {
public:
    struct RenderTarget {
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::int32_t depthBits = 0;
        std::string name;  // the raw image shows the target under this name
    };

    std::string url;
    RenderTarget target;
    bool preparing = false;
    bool playing = false;

    void Prepare() { preparing = true; }
    void Play() { playing = true; }
    void Stop() { playing = false; }
};

}  // namespace features::login
