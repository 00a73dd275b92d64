#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace engine {

// The project's named layers beside the numbered ones (0 to 31). A scene object's layer is its
// number; culling masks and query masks are 32-bit sets of layer numbers.
//
// Names: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI", and the
// project's 8 "WalkableObject" (touchable pick-ups on the world map). Other numbers have no name.
class LayerMask {
public:
    static constexpr int kWalkableObject = 8;

    // The layer of a name; -1 for a name that no layer has.
    static int NameToLayer(const std::string& name);
    // The name of a layer; empty for an unnamed or out-of-range number.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static std::uint32_t GetMask(std::initializer_list<const char*> names);
    // True when the layer (0 to 31) is in the mask; false for a number outside that range.
    static bool Contains(std::uint32_t mask, int layer);
};

}  // namespace engine
