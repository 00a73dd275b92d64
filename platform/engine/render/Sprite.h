#pragma once

#include <memory>
#include <string>

#include "platform/engine/EngineObject.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/ui/Rect.h"

namespace engine {

// A named part of a texture: the rectangle (in pixels, from the bottom-left corner) that an
// image shows.
class Sprite : public EngineObject {
    struct Key {};

public:
    Sprite(Key, std::string name, std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot);

    // A sprite over `rect` of `texture`; none (with one log line) without a texture, or for a
    // rectangle that is not finite or does not lie inside the texture.
    static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<Texture2D> texture, const Rect& rect,
                                          const Vector2& pivot = Vector2(0.5f, 0.5f));

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    const Vector2& pivot() const { return pivot_; }

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
};

}  // namespace engine
