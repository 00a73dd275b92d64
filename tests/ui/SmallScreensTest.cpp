/*
 * Drives two small screens through their controls: the settings, with volume, language and a
 * hidden tap counter, and the dialog for changing the player's name. Each fixture prepares the
 * texts and state a screen reads before opening it. The tests then click or type and look at what
 * was stored, sent or closed. Stored settings go to a store in memory, and sent names are read
 * back from the fixture's server.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/boot/GameBoot.h"
#include "app/state/PlayerInfoInstance.h"
#include "app/tables/TableManager.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/Font.h"
#include "platform/engine/MemorySettingsStore.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "player.pb.h"
#include "protocol/MsgCode.h"
#include "tests/ui/UIKitFixture.h"
#include "ui/UIRename.h"
#include "ui/UISetting.h"

namespace {

using Code = msg::MsgCode;

class UISettingTest : public uikittest::UIKitFixture {
protected:
    void SetUp() override {
        UIKitFixture::SetUp();
        // A new store for each test, so HasKey can show that nothing was written and no value
        // carries over from one test to the next.
        prefs = std::make_shared<engine::MemorySettingsStore>();
        engine::PlayerPrefs::UseStore(prefs);
        AddText("ui_setting_title", "Settings");
        AddLanguage("zh", 2);
        AddLanguage("en", 4);
        AddLanguage("fr", 5);
        AddLanguage("de", 3);
        UseShipped({"UISetting"});
        // Set before a screen opens, because the slider takes its starting value from the
        // listener.
        engine::AudioListener::SetVolume(0.8f);
    }
    std::shared_ptr<ui::UISetting> OpenSettings() {
        auto go = Open("UISetting");
        auto s = go->GetComponent<ui::UISetting>();
        s->OnShow(app::UIComponent::NoData());
        return s;
    }
    // Asks the manager, since the tests still hold a pointer to the component after its screen has
    // closed.
    static bool IsOpen() { return app::UIManager::Instance().FindOpen("UISetting") != nullptr; }
    std::shared_ptr<engine::MemorySettingsStore> prefs;
};

TEST_F(UISettingTest, SaveKeepsTheStoredLanguageStoresTheVolumeAndClosesTheProfileToo) {
    // Stored before opening, because the screen picks its selected language from it.
    engine::PlayerPrefs::SetInt("PlayerLanguage", 2);
    auto s = OpenSettings();
    EXPECT_EQ(s->mTitle->text(), "Settings");
    EXPECT_EQ(s->mDropdown->options().size(), 4u);
    EXPECT_EQ(s->mDropdown->captionText(), "French");
    EXPECT_EQ(s->mSlider->value(), 0.8f);
    s->mSlider->Drag(0.3f);
    EXPECT_EQ(engine::AudioListener::volume(), 0.3f);  // at once, before anything is stored
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Sound"));
    s->mSaveBtn->Click();
    EXPECT_FALSE(IsOpen());
    // The fallbacks here and below, 1.0 and 1, differ from the expected values, so a missing key
    // would fail the test.
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("Sound", 1.0f), 0.3f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PlayerLanguage", 1), 2);
    EXPECT_EQ(app::TableManager::LocalType(), 2);
}

TEST_F(UISettingTest, CloseStoresTheVolumeButDropsTheChosenLanguage) {
    auto s = OpenSettings();
    // The choice reaches the screen's own field only. Closing without saving leaves both the
    // stored key and the table language as they were.
    s->mDropdown->Choose(3);
    EXPECT_EQ(s->LanguageType, 3);
    s->mSlider->Drag(0.5f);
    s->mCloseBtn->Click();
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("Sound", 1.0f), 0.5f);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("PlayerLanguage"));
    EXPECT_EQ(app::TableManager::LocalType(), 1);
}

TEST_F(UISettingTest, TheTenthTapFlipsAutoLoginAndTheCounterStartsOverInANewScreen) {
    auto s = OpenSettings();
    for (int i = 0; i < 9; ++i) s->mBtn->Click();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("AutoLogin"));
    EXPECT_EQ(s->mTitle->text(), "Settings");
    s->mBtn->Click();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AutoLogin", 0), 1);
    EXPECT_EQ(s->mTitle->text(), "AutoLogin:close");
    // Brings the taps in this screen to 10019. The setting is still as the tenth tap left it.
    for (int i = 0; i < 10009; ++i) s->mBtn->Click();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AutoLogin", 0), 1);
    s->mCloseBtn->Click();

    s = OpenSettings();
    for (int i = 0; i < 9; ++i) s->mBtn->Click();
    s->mCloseBtn->Click();
    s = OpenSettings();
    s->mBtn->Click();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AutoLogin", 0), 1);  // nine, then one in a new screen
    // With the tap before, these make ten in this screen, so the setting flips back to 0. The nine
    // taps in the closed screen did not count.
    for (int i = 0; i < 9; ++i) s->mBtn->Click();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AutoLogin", 0), 0);
    EXPECT_EQ(s->mTitle->text(), "AutoLogin:open");
}

class UIRenameTest : public uikittest::UIKitFixture {
protected:
    void SetUp() override {
        UIKitFixture::SetUp();
        AddText("tips_change_name_char_limit", "At least 3");
        UseShipped({"UIRename"});
        // Set before opening, because the field is filled from it. The name holds signs the field
        // must drop.
        app::PlayerInfoInstance::Instance().PlayerName = "Ann<b>_01";
        auto go = Open("UIRename");
        rename = go->GetComponent<ui::UIRename>();
        rename->OnShow(app::UIComponent::NoData());
    }
    // The names from the requests that reached the server, in the order of sending.
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (const auto& r : server->SentOf<msg::player::ChangePlayerNameReq>(Code::Msg_Player_ChangePlayerNameReq)) {
            out.push_back(r->name());
        }
        return out;
    }
    static bool IsOpen() { return app::UIManager::Instance().FindOpen("UIRename") != nullptr; }
    std::shared_ptr<ui::UIRename> rename;
};

TEST_F(UIRenameTest, TheFieldKeepsOnlyLettersAndDigitsFromTheCurrentNameAndFromTyping) {
    // The brackets and the underscore go, while the b between the brackets stays.
    EXPECT_EQ(rename->mInputField->text(), "Annb01");
    // The literal is split before the 7 because a hex escape takes in every hex digit that follows
    // it. The space, the exclamation mark and the non-ASCII character are dropped.
    rename->mInputField->Type("Bo b!\xE4\xB8\xAD" "7");
    EXPECT_EQ(rename->mInputField->text(), "Bob7");
    // Filtering rewrites the text, but it must not add another listener each time.
    EXPECT_EQ(rename->mInputField->onValueChanged.GetListenerCount(), 1);
}

TEST_F(UIRenameTest, ConfirmNeedsThreeCharactersSendsOnlyANewNameAndCloses) {
    // Two characters are below the limit: a tip appears and the dialog stays open for another try.
    rename->mInputField->Type("ab");
    rename->mConfimBtn->Click();
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>{"At least 3"}));
    EXPECT_TRUE(IsOpen());
    EXPECT_TRUE(Sent().empty());

    // The current name and the typed one are now equal and long enough, so only the comparison can
    // stop the request.
    app::PlayerInfoInstance::Instance().PlayerName = "123";
    rename->mInputField->Type("123");
    rename->mConfimBtn->Click();
    EXPECT_TRUE(Sent().empty());  // unchanged: nothing sent
    EXPECT_FALSE(IsOpen());

    // Confirm closed the dialog, so the component has to be fetched again from the new screen.
    auto go = Open("UIRename");
    rename = go->GetComponent<ui::UIRename>();
    rename->OnShow(app::UIComponent::NoData());
    rename->mInputField->Type("999");
    rename->mConfimBtn->Click();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"999"}));
    EXPECT_EQ(app::PlayerInfoInstance::Instance().PlayerName, "123");  // until the server's notice
    EXPECT_FALSE(IsOpen());
}

TEST_F(UIRenameTest, CancelAndCloseCloseWithoutSending) {
    // A valid new name that Confirm would send, so the empty list below shows that cancelling and
    // closing send nothing.
    rename->mInputField->Type("Newname");
    rename->mCancelBtn->Click();
    EXPECT_FALSE(IsOpen());
    auto go = Open("UIRename");
    rename = go->GetComponent<ui::UIRename>();
    rename->OnShow(app::UIComponent::NoData());
    rename->mInputField->Type("Other");
    rename->mCloseBtn->Click();
    EXPECT_FALSE(IsOpen());
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
