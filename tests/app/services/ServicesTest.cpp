/*
 * Checks three small services: the queue of waiting tips, the category prefix of log lines, and
 * the platform helpers for the writable path and font spacing. The tests touch process-wide state,
 * so they reset it themselves instead of relying on a fixture.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/services/PlatformTool.h"
#include "app/services/TLog.h"
#include "app/services/TipInstance.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Font.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/StateRegistry.h"

namespace {

using app::TLog;

TEST(TipInstance, QueuesTextsOldestFirstUntilReset) {
    platform::StateRegistry::ResetAll();
    auto& tips = app::TipInstance::Instance();
    tips.AddTip("first");
    tips.AddTip("second");
    tips.AddTip("third");
    ASSERT_EQ(tips.listTip.size(), 3u);
    EXPECT_EQ(tips.listTip.front(), "first");
    tips.listTip.pop_front();
    EXPECT_EQ(tips.listTip.front(), "second");
    // The reference taken before the reset is used again after it, so the reset has to empty the
    // existing instance in place.
    platform::StateRegistry::ResetAll();
    EXPECT_TRUE(tips.listTip.empty());
}

TEST(TLog, WritesCategoryAndMessage) {
    engine::LogCapture capture;
    TLog::Log("connected", TLog::TLOG_TYPE::NetWork);
    // An empty message still gets its category and separator, giving "GameBoot - " with the
    // trailing space.
    TLog::Log("", TLog::TLOG_TYPE::GameBoot);
    TLog::LogError("bad", TLog::TLOG_TYPE::BuildAssetBundlePackageTool);
    ASSERT_EQ(capture.Entries().size(), 3u);
    EXPECT_EQ(capture.Entries()[0].type, engine::LogType::Log);
    EXPECT_EQ(capture.Entries()[0].message, "NetWork - connected");
    EXPECT_EQ(capture.Entries()[1].message, "GameBoot - ");
    EXPECT_EQ(capture.Entries()[2].type, engine::LogType::Error);
    EXPECT_EQ(capture.Entries()[2].message, "BuildAssetBundlePackageTool - bad");
}

TEST(PlatformTool, WritableDirectoryAndFontSpacing) {
    engine::Application::SetPersistentDataPath("/data/user/0/client/files");
    EXPECT_EQ(app::PlatformTool::GetPlatformWritableDirectory(), "/data/user/0/client/files");
    // The path is global to the process, so it is put back before other tests run.
    engine::Application::Reset();

    auto font = std::make_shared<engine::Font>("HYWenHei_SDF");
    app::PlatformTool::SetNormalFontSpaceOffset(font, -3);
    EXPECT_EQ(font->normalSpacingOffset(), -3.0f);
    // A null font is reported by an exception, not ignored.
    EXPECT_THROW(app::PlatformTool::SetNormalFontSpaceOffset(nullptr, 6), platform::NullReferenceException);
}

}  // namespace
