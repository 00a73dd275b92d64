#include "platform/engine/Color32.h"

namespace engine {

std::string Color32::ToString() const { return "RGBA(" + std::to_string(static_cast<int>(r)) + ", " + std::to_string(static_cast<int>(g)) + ", " + std::to_string(static_cast<int>(b)) + ", " + std::to_string(static_cast<int>(a)) + ")"; }

}  // namespace engine
