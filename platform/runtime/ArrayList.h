#pragma once

#include "platform/runtime/List.h"

namespace platform {

// The untyped array list: a growable list of object references of any type.
class ArrayList final : public List<ObjectPtr> {
public:
    using List<ObjectPtr>::List;
};

}  // namespace platform
