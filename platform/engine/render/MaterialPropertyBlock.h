#pragma once

#include "platform/engine/render/ShaderProperties.h"

namespace engine {

// Per-draw shader inputs handed with an instanced draw (per-instance vector arrays and the like).
// Setting a property copies the value; a draw records a copy of the whole block.
class MaterialPropertyBlock : public ShaderProperties {};

}  // namespace engine
