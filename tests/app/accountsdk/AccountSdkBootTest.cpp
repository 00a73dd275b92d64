/*
 * Boots the client with the account SDK against a fake account service process on this machine,
 * and checks the start-up events, the stored ids and the log. The order is Boot, then V3SDKInit,
 * then GetServerEntrance, with RunUntil turning network and frames until the awaited event has
 * come. A table of texts checks PairScan on its own, without a boot.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>

#include "app/accountsdk/AccountSdkBoot.h"
#include "app/accountsdk/EntranceAddresses.h"
#include "app/boot/AccountServiceSettings.h"
#include "app/boot/GameBoot.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "sdk/core/Http2.h"
#include "sdk/core/SdkTimers.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/framework/SDKMgr.h"
#include "tests/app/boot/BootFixture.h"
#include "tools/fake_account_service/control/FakeAccountServiceProcess.h"
#include "tests/support/StateWait.h"

namespace {

using app::AccountSdkBoot;
using app::GameBoot;

// The client boots on the built pack with the account SDK installed, against the fake account
// service over TLS (the SDK trusts the service's own authority through the settings).
class AccountSdkBootTest : public boottest::BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        ASSERT_TRUE(service.Started());
        sdk::SdkTimers::Instance().UseManualClock(true);
        // The settings are filled and the SDK is installed before a test calls Boot. The log
        // capture opens last, so it holds only what follows.
        auto& settings = app::AccountServiceSettings::Instance();
        settings.nameServiceHost = "127.0.0.1";
        settings.nameServicePort = service.Port();
        settings.caFile = service.CaFile();
        GameBoot::SetSdk(std::make_shared<AccountSdkBoot>());
        capture = std::make_unique<engine::LogCapture>();
    }
    void TearDown() override {
        capture.reset();
        BootFixture::TearDown();
    }

    // The condition is asked before the deadline, so work already done passes at once; false means
    // the time ran out. Each round polls the network and then steps a frame, so that replies are
    // read and frame work gets its turn.
    static bool RunUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kStateWait;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            sdk::Http2::Poll(5);
            Step();
        }
        return true;
    }

    fakeaccount::FakeAccountServiceProcess service;
    std::unique_ptr<engine::LogCapture> capture;
};

TEST_F(AccountSdkBootTest, TheBootStartsTheSdkAndFetchesTheServerEntrance) {
    int initialised = 0;
    std::vector<std::shared_ptr<app::EntranceAddresses>> entrances;
    auto& bus = core::EventManager::Instance();
    // Subscribed before Boot, so an event raised early is not missed. The closures write to this
    // test's locals.
    bus.Subscribe(core::SDKInitOK, core::MyEventAction<>::FromClosure([&] { ++initialised; }, this));
    bus.Subscribe(core::GetServerEntance,
                  core::MyEventAction<std::shared_ptr<app::EntranceAddresses>>::FromClosure(
                      [&](std::shared_ptr<app::EntranceAddresses> list) { entrances.push_back(list); }, this));

    Boot();
    ASSERT_NE(GameBoot::sdkAPPInfo, nullptr);
    EXPECT_EQ(GameBoot::sdkAPPInfo->NameAddress, service.Url("/orn/name"));
    // The start-up's device-id steps: an Android id slot (none on this platform), the suffix.
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(GameBoot::LOGO_KEY_ANDROID_ID));
    EXPECT_EQ(engine::PlayerPrefs::GetString(AccountSdkBoot::kUdidSuffixKey), "xxccxx");

    GameBoot::V3SDKInit();
    // Waits for the first event; the count of 1 then shows that it was not raised twice by that
    // point.
    ASSERT_TRUE(RunUntil([&] { return initialised > 0; }));
    EXPECT_EQ(initialised, 1);
    EXPECT_TRUE(sdk::V3SDKManager::Instance().isInit);
    EXPECT_EQ(engine::PlayerPrefs::GetString("player_guid").size(), 32u);

    GameBoot::GetServerEntrance();
    ASSERT_TRUE(RunUntil([&] { return !entrances.empty(); }));
    ASSERT_NE(entrances[0], nullptr);
    EXPECT_EQ(entrances[0]->addresses, (std::vector<std::string>{"127.0.0.1"}));
    EXPECT_EQ(GameBoot::gate_port, 7001);
    EXPECT_EQ(GameBoot::clientIp, "127.0.0.1");
    // One hit each means that neither request was repeated.
    EXPECT_EQ(service.Hits("/orn/name/batchlocate"), 1);
    EXPECT_EQ(service.Hits("/orn/gateway2/entrance"), 1);

    // The settings keep their values out of every log line.
    const auto& settings = app::AccountServiceSettings::Instance();
    // The capture has run since SetUp, so this covers the boot, the SDK start and the entrance
    // fetch.
    for (const auto& e : capture->Entries()) {
        EXPECT_EQ(e.message.find(settings.clientKey), std::string::npos) << e.message;
    }
}

TEST_F(AccountSdkBootTest, BootstrapRegistersTheFrameworkModulesBeforeAnyScene) {
    AccountSdkBoot::Bootstrap();
    std::set<std::string> ids;
    // The set counts distinct ids, so modules sharing an id count once.
    for (const auto& module : kmw::SDKMgr::Modules()) ids.insert(module->IdentifyID());
    EXPECT_EQ(ids.size(), 4u);
}

TEST(AccountSdkPairScan, FindsQuotedStringMembersOnlyAndRefusesARepeatedKey) {
    struct Case {
        std::string text;
        std::optional<std::map<std::string, std::string>> pairs;
    };
    // A pair counts only with the colon right after the key and a non-empty quoted value, so the
    // space, the number, the boolean and the empty string in the third text give no pair. A
    // repeated key gives nullopt, while an unclosed quote gives an empty map.
    const Case cases[] = {
        {R"({"gate_addr":"h:1", "client_ip":"1.2.3.4"})", std::map<std::string, std::string>{{"gate_addr", "h:1"}, {"client_ip", "1.2.3.4"}}},
        {"{\"a\":\"1\",\n\"b\":\"2\"}", std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}},
        {R"({"a" : "1", "n":5, "t":true, "e":""})", std::map<std::string, std::string>{}},
        {R"({"a":"1","a":"2"})", std::nullopt},
        {R"("unterminated)", std::map<std::string, std::string>{}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AccountSdkBoot::PairScan(c.text), c.pairs) << c.text;
    }
}

}  // namespace
