/*
 * Takes a preferred size from the object's layout group, or else from its text, and writes it to
 * the sizeDelta of the same object's rectangle. LateUpdate does so itself only when there is no
 * layout group, and HasGroup caches that answer so that components are not searched each frame.
 */
#include "platform/engine/ui/ContentSizeFitter.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIFields.h"

namespace engine {

void ContentSizeFitter::SetLayout() {
    auto go = gameObject();
    if (!go) return;
    auto rect = go->GetComponent<RectTransform>();
    if (!rect) return;
    Vector2 preferred;
    if (auto group = go->GetComponent<LayoutGroup>()) {
        preferred = group->PreferredSize();
    } else if (auto text = go->GetComponent<Text>()) {
        preferred = Vector2(text->preferredWidth(), text->preferredHeight());
    }
    // Both fit modes read the same size here: the elements of this engine have no separate minimum.
    Vector2 s = rect->sizeDelta();
    // s starts as the current sizeDelta, so an unconstrained axis keeps its size.
    if (horizontalFit != FitMode::Unconstrained) s.x = preferred.x;
    if (verticalFit != FitMode::Unconstrained) s.y = preferred.y;
    rect->SetSizeDelta(s);
}

bool ContentSizeFitter::HasGroup(const GameObject& go) {
    const auto& components = go.components();
    bool same = components.size() == seen_.size();
    // Compares the component list by identity and order. The raw pointers in seen_ are only
    // compared, never dereferenced, so they may outlive their components. The first call finds
    // seen_ empty and therefore looks the group up.
    for (std::size_t i = 0; same && i < components.size(); ++i) same = components[i].get() == seen_[i];
    if (!same) {
        seen_.clear();
        for (const auto& c : components) seen_.push_back(c.get());
        hasGroup_ = go.GetComponent<LayoutGroup>() != nullptr;
    }
    return hasGroup_;
}

void ContentSizeFitter::LateUpdate() {
    // With a layout group the group's pass fits first.
    auto go = gameObject();
    if (go && !HasGroup(*go)) SetLayout();
}

void ContentSizeFitter::LoadFields(const nlohmann::json& fields) {
    auto h = static_cast<std::int32_t>(horizontalFit);
    auto v = static_cast<std::int32_t>(verticalFit);
    UIFields::Read(fields, "horizontalFit", h, 0, 2);
    UIFields::Read(fields, "verticalFit", v, 0, 2);
    horizontalFit = static_cast<FitMode>(h);
    verticalFit = static_cast<FitMode>(v);
}

}  // namespace engine
