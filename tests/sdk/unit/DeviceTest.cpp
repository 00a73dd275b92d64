#include <gtest/gtest.h>

#include "platform/engine/MemorySettingsStore.h"
#include "platform/engine/PlayerPrefs.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/device/CVOpenUDID.h"
#include "sdk/device/CommonUtil.h"
#include "sdk/device/DictObject.h"
#include "sdk/device/Foundation.h"
#include "sdk/device/GameFileUtilAndroid.h"
#include "sdk/device/GlobalUtil.h"
#include "sdk/device/ReflectionUtils.h"
#include "tests/sdk/unit/SdkFixture.h"

namespace {

using sdk::CVOpenUDID;
using sdk::Foundation;
using sdk::RenderQuality;

class DeviceTest : public sdktest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        prefs = std::make_shared<engine::MemorySettingsStore>();
        engine::PlayerPrefs::UseStore(prefs);
    }
    // An engine advertising request that answers only when told.
    void DeferredAdvertising() {
        Foundation::SetAdvertisingRequest([this](auto answer) {
            pendingAnswer = std::move(answer);
            return true;
        });
    }
    std::string Stored(const char* key) const {
        auto values = prefs->Read();
        auto found = values.find(key);
        return found == values.end() ? "<absent>" : std::get<std::string>(found->second);
    }
    std::shared_ptr<engine::MemorySettingsStore> prefs;
    std::function<void(const std::string&, bool, const std::string&)> pendingAnswer;
};

TEST(FoundationQuality, GradesByCoresFrequencyMemoryAndGraphics) {
    struct Case {
        int cores, mhz;
        std::int64_t mib;
        std::string gpu;
        int gpuMib;
        RenderQuality quality;
        std::uint32_t code;
    };
    const Case cases[] = {
        {3, 3000, 8000, "", 4096, RenderQuality::LowQuality, 1},
        {4, 1800, 3000, "", 4096, RenderQuality::LowQuality, 2},
        {8, 2400, 900, "", 4096, RenderQuality::LowQuality, 0x204},
        {8, 2400, -1, "Mali-G52 MC2", 1024, RenderQuality::MediumQuality, 4 + 0x100 + 0x10000 + 0x200000},
        {8, 2400, 4000, "Adreno (TM) 505", 2048, RenderQuality::LowQuality, 0x20004},
        {8, 2400, 4000, "mali-g52 mc2", 2048, RenderQuality::HighQuality, 4},  // case matters
        {8, 2000, 4000, "", 400, RenderQuality::LowQuality, 3 + 0x100000},
    };
    for (const auto& c : cases) {
        std::uint32_t code = 0;
        EXPECT_EQ(Foundation::GradeQuality(c.cores, c.mhz, c.mib, c.gpu, c.gpuMib, code), c.quality) << c.gpu << c.mhz;
        EXPECT_EQ(code, c.code) << c.gpu << c.mhz;
    }
}

TEST_F(DeviceTest, FixedFactsLanguageAndTheDeviceRecord) {
    EXPECT_EQ(Foundation::Latitude(), 9999.0f);
    EXPECT_EQ(Foundation::DeviceRootState(), -1);
    Foundation::SetSystemLanguage("Klingon");
    EXPECT_EQ(Foundation::LocaleLanguageCode(), "en");
    Foundation::SetSystemLanguage("German");
    EXPECT_EQ(Foundation::LocaleLanguageCode(), "de");
    const auto record = nlohmann::ordered_json::parse(Foundation::DeviceInfo());
    std::vector<std::string> keys;
    for (const auto& [k, v] : record.items()) {
        keys.push_back(k);
        EXPECT_TRUE(v.is_string()) << k;
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"model", "memory", "os", "CPUCou", "CPUFre", "CPUTyp", "GPUNam", "GPUMem",
                                              "GPUTyp", "GPUVersion", "GameDefaultQuality", "network"}));
}

TEST_F(DeviceTest, OneAdvertisingRequestAtATimeAndARefusalAnswersEmptyAtOnce) {
    std::vector<std::string> answers;
    EXPECT_TRUE(Foundation::RequestGoogleAdvertisingIDAsync([&](const std::string& id) { answers.push_back("a:" + id); }));
    EXPECT_EQ(answers, (std::vector<std::string>{"a:"}));  // no advertising id on this platform
    DeferredAdvertising();
    EXPECT_TRUE(Foundation::RequestGoogleAdvertisingIDAsync([&](const std::string& id) { answers.push_back("b:" + id); }));
    EXPECT_FALSE(Foundation::RequestGoogleAdvertisingIDAsync([&](const std::string& id) { answers.push_back("c:" + id); }));
    EXPECT_FALSE(Foundation::RequestGoogleAdvertisingIDAsync(nullptr));
    pendingAnswer("ad-1", true, "");
    EXPECT_EQ(answers, (std::vector<std::string>{"a:", "b:ad-1"}));
    EXPECT_EQ(Foundation::GoogleAdvertisingID(), "ad-1");
}

TEST_F(DeviceTest, TheUdidIsComposedOnceStoredAndKeptEvenWhenTheAdvertisingIdChanges) {
    engine::PlayerPrefs::SetString(CVOpenUDID::KEY_ANDROID_ID, "X");
    engine::PlayerPrefs::SetString(CVOpenUDID::KEY_ADID, "A");
    EXPECT_EQ(CVOpenUDID::GetUDID(), "X@A");
    EXPECT_EQ(Stored(CVOpenUDID::CVN_UDID), "X@A");  // saved at once
    engine::PlayerPrefs::SetString(CVOpenUDID::KEY_ADID, "B");
    EXPECT_EQ(CVOpenUDID::GetUDID(), "X@A");
}

TEST_F(DeviceTest, WithoutAnAdvertisingIdTheUdidTakesTheGuidForm) {
    const std::string udid = CVOpenUDID::GetUDID();  // no Android id on this platform either
    ASSERT_EQ(udid.size(), 33u);
    EXPECT_EQ(udid[0], '$');
    EXPECT_EQ(udid.substr(1), engine::PlayerPrefs::GetString(CVOpenUDID::KEY_GUID));
    EXPECT_EQ(udid.substr(1).find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST_F(DeviceTest, AStoredUdidLosesItsLineBreaks) {
    engine::PlayerPrefs::SetString(CVOpenUDID::CVN_UDID, "kept\r\n");
    EXPECT_EQ(CVOpenUDID::GetUDID(), "kept");
    EXPECT_EQ(Stored(CVOpenUDID::CVN_UDID), "kept");
}

TEST_F(DeviceTest, AnAdvertisingIdAlreadySettledReportsTrueAtOnce) {
    engine::PlayerPrefs::SetString(CVOpenUDID::KEY_ADID, "A");
    std::vector<bool> reports;
    CVOpenUDID::Init(false, true, [&](bool ok) { reports.push_back(ok); });
    EXPECT_EQ(reports, (std::vector<bool>{true}));
    EXPECT_EQ(sdk::SdkTimers::Instance().Count(), 0u);
    EXPECT_EQ(sdk::GlobalUtil::sUdidStatus(), "Doing");
}

TEST_F(DeviceTest, ALateEngineAnswerStoresTheIdButTheTimeOutHasReportedFalse) {
    sdk::V3SDKManager::RegisterUpdate();
    DeferredAdvertising();
    std::vector<bool> reports;
    CVOpenUDID::Init(false, true, [&](bool ok) { reports.push_back(ok); });
    AdvanceMs(2700);  // with the frames' own time: 2.9 s
    EXPECT_TRUE(reports.empty());
    AdvanceMs(200);
    EXPECT_EQ(reports, (std::vector<bool>{false}));
    pendingAnswer("late-ad", true, "");
    EXPECT_EQ(reports, (std::vector<bool>{false}));
    EXPECT_EQ(engine::PlayerPrefs::GetString(CVOpenUDID::KEY_ADID), "late-ad");
    EXPECT_EQ(sdk::GlobalUtil::sUdidStatus(), "Finish");
}

TEST_F(DeviceTest, AnEngineAnswerWithAnErrorLeavesItToTheNativeLoader) {
    DeferredAdvertising();
    std::vector<bool> reports;
    CVOpenUDID::Init(false, true, [&](bool ok) { reports.push_back(ok); });
    pendingAnswer("ignored", false, "limited");
    EXPECT_EQ(reports, (std::vector<bool>{false}));  // no native loader here: an empty id
    EXPECT_EQ(engine::PlayerPrefs::GetString(CVOpenUDID::KEY_ADID), "");
    AdvanceMs(5000);
    EXPECT_EQ(reports.size(), 1u);
}

TEST(CommonUtilTest, DigestsBase64AndJsonConversions) {
    EXPECT_EQ(sdk::CommonUtil::GetMd5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(sdk::CommonUtil::GetMd5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(sdk::CommonUtil::DecodeBase64(std::string("aGVsbG8="), std::nullopt), "hello");
    EXPECT_EQ(sdk::CommonUtil::DecodeBase64(std::string("aGk="), std::nullopt), "hi");
    for (const std::string bad : {"not base64!", "aGVsbG8", "a=bc", "===="}) {
        EXPECT_EQ(sdk::CommonUtil::DecodeBase64(bad, std::string("def")), "def") << bad;
    }
    EXPECT_EQ(sdk::CommonUtil::DecodeBase64(std::nullopt, std::string("def")), "def");
    const auto def = std::optional<nlohmann::json>(nlohmann::json{{"d", 1}});
    EXPECT_EQ(sdk::CommonUtil::String2dict("  ", def), def);
    EXPECT_EQ(sdk::CommonUtil::String2dict("[1,2]", def), std::nullopt);
    EXPECT_EQ(sdk::CommonUtil::String2dict("{bad", def), def);
    EXPECT_EQ(sdk::CommonUtil::String2dict(R"({"a":1})", def), (nlohmann::json{{"a", 1}}));
    EXPECT_EQ(sdk::CommonUtil::Instance().ToUnixMillis(platform::DateTime::UnixEpoch()), 0);
}

TEST(FileUtilTest, FoldersNeedASlashAndThereIsNoExternalStorage) {
    EXPECT_FALSE(sdk::GameFileUtilAndroid::CreateFolderByFile("no-slash"));
    EXPECT_EQ(sdk::GameFileUtilAndroid::GetWritePath("/x"), "");
    EXPECT_FALSE(sdk::GameFileUtilAndroid::FileExist("/x"));
    EXPECT_FALSE(sdk::GameFileUtilAndroid::CanWriteStorage());
}

TEST(ReflectionUtilsTest, InvokesRegisteredOperationsAndAnswersNoneOtherwise) {
    platform::StateRegistry::ResetAll();
    auto& r = sdk::ReflectionUtils::GetInstance();
    r.Register("ORN.AndroidLoginProxy", "Notify", [](std::any&, const std::vector<std::any>& p) -> std::any {
        return static_cast<int>(p.size());
    });
    std::any proxy;
    auto result = r.ExecuteReflection(proxy, "ORN.AndroidLoginProxy", "Notify", {1, 2});
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(std::any_cast<int>(*result), 2);
    EXPECT_FALSE(r.ExecuteReflection(proxy, "ORN.AndroidLoginProxy", "Missing", {}).has_value());
    platform::StateRegistry::ResetAll();
}

enum class BtnState { Locked = 0, Unlocking = 1, Unlock = 2 };
const char* NameOf(BtnState s) { return s == BtnState::Locked ? "Locked" : s == BtnState::Unlocking ? "Unlocking" : "Unlock"; }

TEST(DictObjectTest, LookupsWithDefaultsMergingSetAndInsertionOrder) {
    using Dict = sdk::DictObject<std::string, std::optional<std::string>>;
    Dict d;
    d.Add("k", std::string("v"));
    d.Add("none", std::nullopt);
    EXPECT_THROW(d.Add("k", std::string("again")), std::invalid_argument);
    EXPECT_EQ(*d.Get("k"), "v");
    EXPECT_EQ(Dict::GetString("absent", std::string("def"), &d), "def");
    EXPECT_EQ(Dict::GetString("k", std::string("def"), nullptr), "def");
    EXPECT_EQ(Dict::GetString("none", std::string("def"), &d), "def");
    EXPECT_EQ(Dict::GetObject("none", std::string("def"), &d), std::optional<std::optional<std::string>>(std::in_place, std::nullopt));

    Dict copy(d);
    d["k"] = std::string("changed");
    EXPECT_EQ(*copy.Get("k"), "v");
    Dict other;
    other["k"] = std::string("merged");
    other["new"] = std::string("n");
    copy.Set(&other).Set(nullptr);
    EXPECT_EQ(*copy.Get("k"), "merged");
    EXPECT_EQ(copy.Count(), 3u);

    sdk::DictObject<int, BtnState> buttons;
    buttons.Clear();
    for (int key : {2013, 2012, 2010}) buttons.Add(key, BtnState::Unlocking);
    std::vector<int> order;
    for (const auto& [key, _] : buttons) order.push_back(key);
    EXPECT_EQ(order, (std::vector<int>{2013, 2012, 2010}));
    EXPECT_EQ((sdk::DictObject<int, BtnState>::GetString(2012, std::nullopt, &buttons)), "Unlocking");
    EXPECT_THROW(buttons.Get(1), std::out_of_range);
}

}  // namespace
