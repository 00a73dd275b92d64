/*
 * Looks up a texture by the name of a direct child of this node, and keeps a weak reference to the
 * holder that woke last.
 */
#include "ui/UIGetTexture.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RawImage.h"

namespace ui {
namespace {

std::weak_ptr<UIGetTexture>& Slot() {
    static auto* slot = new std::weak_ptr<UIGetTexture>();
    return *slot;
}

}  // namespace

std::shared_ptr<UIGetTexture> UIGetTexture::instance() {
    auto t = Slot().lock();
    return engine::Alive(t) ? t : nullptr;
}

void UIGetTexture::Awake() { Slot() = std::static_pointer_cast<UIGetTexture>(shared_from_this()); }

std::optional<std::string> UIGetTexture::GetTexture2D(const std::string& str) const {
    auto t = transform();
    if (!t) return std::nullopt;
    for (int i = 0; i < t->childCount(); ++i) {
        auto child = t->GetChild(i)->gameObject();
        // The first child with the name decides: if it has no image or an empty texture, the
        // result is none, even when a later sibling shares the name.
        if (!child || child->GetName() != str) continue;
        auto image = child->GetComponent<engine::RawImage>();
        if (!image || image->texture().empty()) return std::nullopt;
        return image->texture();
    }
    return std::nullopt;
}

}  // namespace ui
