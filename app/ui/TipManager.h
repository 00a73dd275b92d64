#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace app {

// A scene component that shows tips copied from the template "mTip" under its own object. The
// last one the engine created is TipManager::inst().
class TipManager : public engine::Component {
public:
    TipManager() { ExcludeFromFramePasses(); }
    TipManager(const TipManager&) = default;

    // The tip manager the engine created last, or none once it is gone.
    static std::shared_ptr<TipManager> inst();

    // Copies "mTip" under this object, last among its siblings, and returns the copy. The text is
    // not placed on it (the template's layout is its own). Throws when the template is missing.
    std::shared_ptr<engine::GameObject> ShowTip(const std::string& text);

protected:
    void Awake() override;
};

}  // namespace app
