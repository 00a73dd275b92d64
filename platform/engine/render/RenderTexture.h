#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/render/Texture.h"

namespace engine {

enum class RenderTextureFormat : std::int32_t { ARGB32 = 0, Depth = 1 };

// A render target a camera can draw into. Headless: a size and a format; what is drawn into it
// is in the render log. Temporary targets come from a pool and go back with ReleaseTemporary;
// the pool counts what is lent, so tests can check that every target was given back.
class RenderTexture : public Texture {
    struct Key {};

public:
    RenderTexture(Key, int width, int height, int depthBits, RenderTextureFormat format);

    // Sizes from 1 to 16384 a side; anything else is refused with one log line and gives none.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0,
                                                       RenderTextureFormat format = RenderTextureFormat::ARGB32);
    // Gives a temporary target back; none, a target not lent or one given back already is ignored.
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    // Temporary targets lent and not given back.
    static int temporaryCount();

    int depth() const { return depthBits_; }
    RenderTextureFormat format() const { return format_; }
    // Frames drawn into it so far.
    int renderCount() const { return renders_; }

private:
    friend class Rendering;
    int depthBits_;
    RenderTextureFormat format_;
    bool lent_ = false;
    int renders_ = 0;
};

}  // namespace engine
