#pragma once

// For programs that link the engine: makes the built pack the one the engine opens.
#include "platform/engine/AssetPackDelivery.h"
#include "platform/engine/Resources.h"
#include "tests/support/BuiltPack.h"

namespace testsupport {

// Points the pack delivery and the built-in resources at the pack the build assembles, as the
// client does at start-up; false when the build tree is unknown or holds no pack.
inline bool UseBuiltPack() {
    auto build = BuildDir();
    if (!build) return false;
    auto root = engine::AssetPackDelivery::FindRootNear(*build, "asset_base", 0);
    if (!root) return false;
    engine::AssetPackDelivery::Instance().SetRoot(*root);
    return engine::Resources::SetRoot(*root / engine::Resources::kFolder);
}

}  // namespace testsupport
