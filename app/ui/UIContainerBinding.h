#pragma once

#include "app/ui/UIPanelBinding.h"

namespace app {

// A panel binding under another name, carried by container parts.
class UIContainerBinding : public UIPanelBinding {};

}  // namespace app
