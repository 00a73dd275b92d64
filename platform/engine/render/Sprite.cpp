/*
 * Builds sprites through one checked factory, which logs and returns null instead of making a
 * sprite with a bad rectangle.
 */
#include "platform/engine/render/Sprite.h"

#include <cmath>

#include "platform/engine/Debug.h"

namespace engine {

Sprite::Sprite(Key, std::string name, std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot)
    : EngineObject(std::move(name)), texture_(std::move(texture)), rect_(rect), pivot_(pivot) {}

std::shared_ptr<Sprite> Sprite::Create(std::string name, std::shared_ptr<Texture2D> texture, const Rect& rect,
                                       const Vector2& pivot) {
    // Finiteness is tested apart because a NaN makes each comparison below false and would slip
    // through them. The pivot gets no range test.
    const bool finite = std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) &&
                        std::isfinite(rect.height) && std::isfinite(pivot.x) && std::isfinite(pivot.y);
    // Touching the edge is allowed: on a 64-wide texture, x 32 with width 32 passes. A zero width
    // or height passes too.
    if (!texture || !finite || rect.x < 0 || rect.y < 0 || rect.width < 0 || rect.height < 0 ||
        rect.x + rect.width > static_cast<float>(texture->width()) ||
        rect.y + rect.height > static_cast<float>(texture->height())) {
        Debug::LogError("Sprite " + name + ": rectangle outside its texture");
        return nullptr;
    }
    return std::make_shared<Sprite>(Key{}, std::move(name), std::move(texture), rect, pivot);
}

}  // namespace engine
