#pragma once

#include "platform/engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

// Children in a column.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {};

}  // namespace engine
