#include "world/objects/WorldMapSeams.h"

// The process-wide instance lives with the registry's state (WorldObjects.cpp).
