#pragma once

#include <gtest/gtest.h>

#include "app/resources/ResourceManager.h"
#include "app/tables/TableManager.h"
#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"
#include "tests/support/UseBuiltPack.h"

namespace testsupport {

// For fixtures of their own: the built pack opened as the client opens it, with the tables read
// from it rather than from a test's own rows; false when the build holds no pack.
inline bool UseBuiltPackTables() {
    if (!UseBuiltPack()) return false;
    {
        engine::LogCapture quiet;
        app::ResourceManager::Instance().Init();
    }
    app::TableManager::Instance().SetAssetSource(nullptr);
    return true;
}

// A fixture over the tables of the pack the build assembles, loaded through the table loader as
// the client loads them; every case starts and ends on fresh state.
class BuiltPackTables : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        ASSERT_TRUE(UseBuiltPack());
        app::ResourceManager::Instance().Init();
    }
    void TearDown() override { platform::StateRegistry::ResetAll(); }

    template <class T>
    static tables::Table<T> Get() {
        return app::TableManager::Instance().GetTable<T>();
    }
};

}  // namespace testsupport
