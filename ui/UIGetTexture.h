#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Component.h"

namespace ui {

// A holder of shared textures: one child per texture, each an image showing it. The holder the
// engine created last is instance().
class UIGetTexture : public engine::Component {
public:
    UIGetTexture() { ExcludeFromFramePasses(); }
    UIGetTexture(const UIGetTexture&) = default;

    static std::shared_ptr<UIGetTexture> instance();

    // The texture shown by the child named `str`; none without such a child or texture.
    std::optional<std::string> GetTexture2D(const std::string& str) const;

protected:
    void Awake() override;
};

}  // namespace ui
