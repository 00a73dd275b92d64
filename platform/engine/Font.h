#pragma once

#include <memory>
#include <string>

#include "platform/engine/EngineObject.h"

namespace engine {

// A text font asset. Headless: its name and the spacing the text renderer adds between characters.
//   { "normalSpacingOffset": 0 }
class Font : public EngineObject {
public:
    explicit Font(std::string name) : EngineObject(std::move(name)) {}

    float normalSpacingOffset() const { return normalSpacingOffset_; }
    void SetNormalSpacingOffset(float v) { normalSpacingOffset_ = v; }

    static std::shared_ptr<Font> FromDescriptor(const std::string& name, const std::string& text);

private:
    float normalSpacingOffset_ = 0.0f;
};

}  // namespace engine
