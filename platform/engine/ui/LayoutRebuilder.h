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
    // The root's own group or fitter only, for a tree whose children are laid out already (a list
    // that grew by a node which laid itself out): the same result as a whole rebuild then, without
    // walking every node below.
    static void RebuildOwnLayout(const std::shared_ptr<RectTransform>& root);
    // Every tree of every loaded scene.
    static void RebuildAll();
};

}  // namespace engine
