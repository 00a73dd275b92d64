#pragma once

// For tests of the app layer that read the built pack's own tables and assets.
#include "app/resources/ResourceManager.h"
#include "app/tables/TableManager.h"
#include "platform/engine/Debug.h"
#include "tests/support/UseBuiltPack.h"

namespace testsupport {

// The built pack opened as the client opens it, with the tables read from it rather than from a
// test's own rows; false when the build holds no pack.
inline bool UseBuiltPackTables() {
    if (!UseBuiltPack()) return false;
    {
        engine::LogCapture quiet;
        app::ResourceManager::Instance().Init();
    }
    app::TableManager::Instance().SetAssetSource(nullptr);
    return true;
}

}  // namespace testsupport
