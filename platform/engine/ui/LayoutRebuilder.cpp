/*
 * Lays out object trees on demand, children before their parent. RebuildBelow walks down and runs
 * LayOutOwn on the way back up, so a group measures children that already have their sizes.
 */
#include "platform/engine/ui/LayoutRebuilder.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr int kMaxDepth = 256;

// A group runs its object's fitter itself.
void LayOutOwn(GameObject& go) {
    auto group = go.GetComponent<LayoutGroup>();
    if (group && group->enabled()) {
        group->SetLayout();
        return;
    }
    // Reached when the group is missing or disabled, so the fitter still works by itself.
    if (auto fitter = go.GetComponent<ContentSizeFitter>(); fitter && fitter->enabled()) fitter->SetLayout();
}

void RebuildBelow(GameObject& go, int depth) {
    // The root is depth 0, so objects at depth 256 are still laid out and deeper ones are skipped.
    // An inactive object is skipped with everything below it.
    if (depth > kMaxDepth || !go.activeSelf()) return;
    auto t = go.transform();
    for (int i = 0; i < t->childCount(); ++i) {
        auto child = t->GetChild(i)->gameObject();
        if (child) RebuildBelow(*child, depth + 1);
    }
    LayOutOwn(go);
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(const std::shared_ptr<RectTransform>& root) {
    if (!Alive(root)) return;
    if (auto go = root->gameObject()) Rebuild(*go);
}

void LayoutRebuilder::Rebuild(GameObject& root) { RebuildBelow(root, 0); }

void LayoutRebuilder::RebuildOwnLayout(const std::shared_ptr<RectTransform>& root) {
    if (!Alive(root)) return;
    auto go = root->gameObject();
    // Checked here because LayOutOwn itself does not look at activeSelf.
    if (go && go->activeSelf()) LayOutOwn(*go);
}

void LayoutRebuilder::RebuildAll() {
    for (const auto& scene : SceneManager::Instance().GetLoadedScenes()) {
        if (!scene) continue;
        for (const auto& go : scene->GetRootGameObjects()) {
            if (go) Rebuild(*go);
        }
    }
}

}  // namespace engine
