#pragma once

#include <string>

#include "platform/engine/EngineObject.h"

namespace engine {

// A raw data asset: the file's bytes unchanged (config tables, client data files, texts).
class TextAsset : public EngineObject {
public:
    TextAsset(std::string name, std::string bytes) : EngineObject(std::move(name)), bytes_(std::move(bytes)) {}

    const std::string& bytes() const { return bytes_; }
    const std::string& text() const { return bytes_; }
    std::size_t dataSize() const { return bytes_.size(); }

private:
    std::string bytes_;
};

}  // namespace engine
