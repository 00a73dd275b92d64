#pragma once

#include <string>

#include "platform/engine/Vector4.h"
#include "platform/engine/ui/Graphic.h"

namespace engine {

// An element that shows a whole texture, by name, through a UV rectangle.
class RawImage : public Graphic {
public:
    const std::string& texture() const { return texture_; }
    void SetTexture(std::string name) { texture_ = std::move(name); }
    // x, y, width, height in texture space.
    const Vector4& uvRect() const { return uvRect_; }
    void SetUvRect(const Vector4& r) { uvRect_ = r; }

    // Graphic's fields and "texture", "uvRect": [x, y, w, h].
    void LoadFields(const nlohmann::json& fields) override;

private:
    std::string texture_;
    Vector4 uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
