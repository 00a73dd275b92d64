#pragma once

#include <memory>
#include <string>

#include "platform/engine/EngineObject.h"

namespace engine {

// A shader, known by name. The renderer's records name it; nothing is compiled.
class Shader : public EngineObject {
public:
    explicit Shader(std::string name) : EngineObject(std::move(name)) {}

    // The shader of that name, made on first use and the same object afterwards; none for "".
    static std::shared_ptr<Shader> Find(const std::string& name);
};

}  // namespace engine
