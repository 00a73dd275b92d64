#include "platform/engine/EngineObject.h"

namespace engine {

std::string EngineObject::ToString() const {
    return name_ + " (" + platform::Object::ToString() + ")";
}

}  // namespace engine
