#pragma once

#include <string>

#include "platform/engine/EngineObject.h"

namespace engine {

// What a material or a camera can name as an image: a size in pixels.
class Texture : public EngineObject {
public:
    int width() const { return width_; }
    int height() const { return height_; }

protected:
    Texture(std::string name, int width, int height) : EngineObject(std::move(name)), width_(width), height_(height) {}

private:
    int width_;
    int height_;
};

}  // namespace engine
