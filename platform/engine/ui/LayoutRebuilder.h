#pragma once

#include <memory>

namespace engine {

class GameObject;
class RectTransform;

// Lays an interface tree out at once instead of at the frame's layout pass: the deepest elements
// first, so that a parent sees the final sizes of its children (fitters, then layout groups).
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(const std::shared_ptr<RectTransform>& root);
    static void Rebuild(GameObject& root);
    // Every tree of every loaded scene.
    static void RebuildAll();
};

}  // namespace engine
