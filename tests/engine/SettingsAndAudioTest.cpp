#include <filesystem>
#include <fstream>

#include "nlohmann/json.hpp"
#include "platform/engine/Application.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/AudioLog.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FileSettingsStore.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/MemorySettingsStore.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/TemplateReader.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/TempDir.h"

using namespace engine;
using enginetest::EngineTest;
using enginetest::TempDir;

TEST_F(EngineTest, StoredSettingsKeepTheirKindAndFallBackToDefaults) {
    PlayerPrefs::SetInt("PlayerLanguage", 2);
    PlayerPrefs::SetFloat("Sound", 0.5f);
    PlayerPrefs::SetString("Save_ServerID", "7");
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerLanguage", 1), 2);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sound", 1.0f), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("Save_ServerID"), "7");
    // Read as another kind, or absent: the default.
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetString("PlayerLanguage", "x"), "x");
    EXPECT_EQ(PlayerPrefs::GetInt("SHOW_Opening_Animation", 1), 1);
    PlayerPrefs::DeleteKey("Sound");
    EXPECT_FALSE(PlayerPrefs::HasKey("Sound"));

    auto mem = std::make_shared<MemorySettingsStore>();
    PlayerPrefs::UseStore(mem);
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerLanguage"));  // a new store brings its own values
    PlayerPrefs::SetInt("a", 1);
    EXPECT_EQ(mem->writes(), 0);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(mem->writes(), 1);
    // Quitting saves nothing by itself.
    PlayerPrefs::SetInt("b", 2);
    EXPECT_TRUE(Application::Quit());
    EXPECT_EQ(mem->writes(), 1);
}

TEST_F(EngineTest, SettingsFileIsWrittenWholeAndReadBack) {
    TempDir dir;
    const auto file = dir.path() / "user" / "prefs.json";
    PlayerPrefs::UseStore(std::make_shared<FileSettingsStore>(file));
    PlayerPrefs::SetInt("udid_suffix_key", -5);
    PlayerPrefs::SetFloat("Sound", 0.25f);
    PlayerPrefs::SetString("player_guid", "a\"b\nc");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));

    PlayerPrefs::DeleteAll();
    PlayerPrefs::UseStore(std::make_shared<FileSettingsStore>(file));
    EXPECT_EQ(PlayerPrefs::GetInt("udid_suffix_key"), -5);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sound"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("player_guid"), "a\"b\nc");

    // A damaged file, or entries of the wrong shape, read as empty.
    std::ofstream(file) << R"({"x": {"i": 99999999999}, "y": 3, "z": {"s": 1})";
    PlayerPrefs::UseStore(std::make_shared<FileSettingsStore>(file));
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    EXPECT_FALSE(PlayerPrefs::HasKey("y"));
    EXPECT_FALSE(PlayerPrefs::HasKey("z"));
    std::ofstream(file) << "{broken";
    LogCapture capture;
    PlayerPrefs::UseStore(std::make_shared<FileSettingsStore>(file));
    EXPECT_TRUE(capture.Contains("damaged"));
}

TEST_F(EngineTest, AudioSourcePlaysForItsClipLengthAndRecordsRequests) {
    auto go = GameObject::Create("Audio_2001001");
    auto src = go->AddComponent<AudioSource>();
    src->SetClip(std::make_shared<AudioClip>("click", 0.5f));
    src->Play();
    src->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(src->volume(), 1.0f);
    EXPECT_TRUE(src->isPlaying());
    FrameLoop::Instance().StepFrames(2, 0.2f);
    EXPECT_TRUE(src->isPlaying());
    src->Pause();
    FrameLoop::Instance().StepFrames(5, 0.2f);
    EXPECT_FALSE(src->isPlaying());
    src->UnPause();
    FrameLoop::Instance().Step(0.2f);
    EXPECT_FALSE(src->isPlaying());  // 0.6 s played of 0.5

    src->SetLoop(true);
    src->Play();
    FrameLoop::Instance().StepFrames(10, 0.2f);
    EXPECT_TRUE(src->isPlaying());
    EngineObject::Destroy(go);  // disabling stops it

    using A = AudioEvent::Action;
    std::vector<A> actions;
    for (const auto& e : AudioLog::Events()) actions.push_back(e.action);
    EXPECT_EQ(actions, (std::vector<A>{A::Play, A::Pause, A::UnPause, A::Ended, A::Play, A::Stop}));
    EXPECT_EQ(AudioLog::Events().front().objectName, "Audio_2001001");
    EXPECT_EQ(AudioLog::Events().front().clip, "click");

    AudioListener::SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
}

TEST_F(EngineTest, AudioSourceTakesItsFieldsFromTemplates) {
    auto tpl = TemplateReader::Build(nlohmann::json::parse(
        R"({"name": "BGM", "components": [{"type": "AudioSource", "fields": {"loop": true, "volume": 0.4}}]})"), "BGM");
    ASSERT_NE(tpl, nullptr);
    auto copy = GameObject::Instantiate(tpl);
    auto src = copy->GetComponent<AudioSource>();
    ASSERT_NE(src, nullptr);
    EXPECT_TRUE(src->loop());
    EXPECT_FLOAT_EQ(src->volume(), 0.4f);
}
