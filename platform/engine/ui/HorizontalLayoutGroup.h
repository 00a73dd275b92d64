#pragma once

#include "platform/engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

// Children in a row.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {};

}  // namespace engine
