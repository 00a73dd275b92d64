/*
 * Checks sound effects and music against a temporary folder of clip descriptors and an audio table
 * held in memory, with frames stepped by hand. A play through AudioInstance makes a root object
 * named "Audio_" plus the id, so the tests find sounds by that name and read the plays under way
 * from dic. AudioManager is checked apart, on one source that the test hands to it. The singletons
 * share state through the registry, which is reset before and after each test.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "nlohmann/json.hpp"
#include "app/audio/AudioAutoDestory.h"
#include "app/audio/AudioInstance.h"
#include "app/audio/AudioManager.h"
#include "app/resources/ResourceManager.h"
#include "app/tables/TableManager.h"
#include "platform/engine/AssetIndex.h"
#include "platform/engine/AssetPackRequest.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioLog.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/StateRegistry.h"
#include "tables/system/Audio.pb.h"
#include "tests/app/tables/MemoryTableSource.h"
#include "tests/tables/TableBytes.h"

namespace {

using app::AudioInstance;
using app::AudioManager;
using engine::AudioEvent;
using engine::AudioSource;
using engine::GameObject;

constexpr std::int32_t kShort = 2001001;    // 0.05 s: ends in the 3rd frame at 60 frames a second
constexpr std::int32_t kArenaBgm = 2001012;  // long, for music
constexpr std::int32_t kOtherBgm = 2001002;
constexpr std::int32_t kNoClip = 3000001;    // a row whose asset the pack does not hold
constexpr std::int32_t kHalfVolume = 3000002;
constexpr std::int32_t kNoRow = 3999999;

// A folder of clip descriptors, removed afterwards.
class ClipFolder {
public:
    ClipFolder() {
        // mkdtemp writes the final name over the X's, so it needs a writable buffer. It returns
        // null on failure, which leaves root_ empty and the destructor with nothing to remove.
        std::string tmpl = (std::filesystem::temp_directory_path() / "audiotest-XXXXXX").string();
        char* made = ::mkdtemp(tmpl.data());
        root_ = made ? std::filesystem::path(made) : std::filesystem::path();
    }
    ~ClipFolder() {
        // With an error code remove_all reports a failure instead of throwing out of the
        // destructor.
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    ClipFolder(const ClipFolder&) = delete;
    ClipFolder& operator=(const ClipFolder&) = delete;

    void AddClip(const std::string& name, float length) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before an index can read it.
        std::ofstream(root_ / (name + ".json")) << nlohmann::json{{"length", length}}.dump();
        entries_.push_back({"sounds", name, "audio", name + ".json"});
    }
    const std::filesystem::path& root() const { return root_; }
    const std::vector<engine::AssetEntry>& entries() const { return entries_; }

private:
    std::filesystem::path root_;
    std::vector<engine::AssetEntry> entries_;
};

// The volume defaults to 0, so a sound heard at 0.6 or 1 shows that its volume did not come from
// the row.
std::string AudioRow(std::int32_t id, const std::string& asset, float volume = 0.0f) {
    ExcelToProtobuf::Audio row;
    row.set_id(id);
    row.set_asset(asset);
    row.set_volume(volume);
    return tables_test::Entry(id, row);
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first, because it would wipe the resources and tables that the rest of
        // SetUp installs.
        platform::StateRegistry::ResetAll();
        clips_.AddClip("sfx_short", 0.05f);
        clips_.AddClip("bgm_a", 30.0f);
        clips_.AddClip("bgm_b", 30.0f);
        msg::client::AssetBundleDepends manifest;
        // The manifest and the pack index are built from the same entries, so a name resolves to
        // the same bundle in both.
        for (const auto& e : clips_.entries()) (*manifest.mutable_assetinabs())[e.name] = e.bundle;
        auto pack = std::make_shared<engine::AssetPackRequest>(
            "asset_base", engine::AssetIndex::FromEntries(clips_.root(), clips_.entries()));
        {
            engine::LogCapture quiet;  // the test pack holds no text settings or animation data
            app::ResourceManager::Instance().InitWith(manifest, pack);
        }

        tables_ = std::make_shared<tables_test::MemoryTableSource>();
        // The rows are serialized entries, and joining their bytes gives the table's bytes. kNoRow
        // is left out on purpose for the missing-row checks.
        std::string rows = AudioRow(kShort, "sfx_short") + AudioRow(kArenaBgm, "bgm_a") + AudioRow(kOtherBgm, "bgm_b") +
                           AudioRow(kNoClip, "not_in_pack") + AudioRow(kHalfVolume, "sfx_short", 0.5f);
        // Sixteen ids, as many as the soldier attack candidates of the four types together: 4 + 5
        // + 3 + 4.
        for (std::int32_t id = 2002001; id <= 2002016; ++id) rows += AudioRow(id, "sfx_short");
        tables_->assets["Table_Audio"] = rows;
        app::TableManager::Instance().SetAssetSource(tables_);
    }
    void TearDown() override { platform::StateRegistry::ResetAll(); }

    static AudioInstance& audio() { return AudioInstance::Instance(); }
    static void Step(int frames = 1) { engine::FrameLoop::Instance().StepFrames(frames); }

    // The sound objects of the active scene's root, by name.
    static std::vector<std::shared_ptr<GameObject>> Roots(const std::string& name) {
        std::vector<std::shared_ptr<GameObject>> out;
        for (const auto& go : engine::SceneManager::Instance().GetActiveScene()->GetRootGameObjects()) {
            // Only live objects count, so a destroyed one reads as gone even if the scene still
            // lists it.
            if (go->IsAlive() && go->GetName() == name) out.push_back(go);
        }
        return out;
    }
    // Null when no live object has the name; with several, the first one's source.
    static std::shared_ptr<AudioSource> SourceOf(const std::string& name) {
        auto found = Roots(name);
        return found.empty() ? nullptr : found.front()->GetComponent<AudioSource>();
    }

    ClipFolder clips_;
    std::shared_ptr<tables_test::MemoryTableSource> tables_;
};

TEST_F(AudioTest, PlayMakesASelfRemovingSoundObjectAtTheCallersVolume) {
    audio().Play(kShort, 0.6f);
    auto objects = Roots("Audio_2001001");
    ASSERT_EQ(objects.size(), 1u);
    auto source = objects[0]->GetComponent<AudioSource>();
    ASSERT_TRUE(source);
    ASSERT_TRUE(source->clip());
    EXPECT_EQ(source->clip()->GetName(), "sfx_short");
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(source->loop());
    EXPECT_FLOAT_EQ(source->volume(), 0.6f);
    auto autoDestroy = objects[0]->GetComponent<app::AudioAutoDestory>();
    ASSERT_TRUE(autoDestroy);
    EXPECT_EQ(autoDestroy->AudioId(), kShort);
    // The play is counted as soon as Play returns, before a frame has run.
    EXPECT_EQ(audio().PlaysUnderWay(kShort), 1);

    // The row's own volume is not read: the caller's volume is used.
    audio().Play(kHalfVolume, 1.0f);
    EXPECT_FLOAT_EQ(SourceOf("Audio_3000002")->volume(), 1.0f);
}

TEST_F(AudioTest, AtMostTwoPlaysOfOneIdAtATime) {
    audio().Play(kShort, 1.0f);
    audio().Play(kShort, 1.0f);
    // The third call is refused without an error: two objects exist and the count stays at 2.
    audio().Play(kShort, 1.0f);
    EXPECT_EQ(Roots("Audio_2001001").size(), 2u);
    EXPECT_EQ(audio().PlaysUnderWay(kShort), 2);

    // The clip ends in frame 3 and its object goes at the next even frame, 4, so six frames leave
    // room to spare. The empty dic shows that a finished id is erased, not kept with a count of 0.
    Step(6);
    EXPECT_TRUE(Roots("Audio_2001001").empty());
    EXPECT_TRUE(audio().dic().empty());
    audio().Play(kShort, 1.0f);
    EXPECT_EQ(Roots("Audio_2001001").size(), 1u);
}

TEST_F(AudioTest, SoundObjectGoesWithinTwoFramesOfItsEnd) {
    audio().Play(kShort, 1.0f);
    auto source = SourceOf("Audio_2001001");
    ASSERT_TRUE(source);
    // Both hold the first frame in which the change was seen, with 0 for not yet. The loop stops
    // once the object is gone, or after 10 frames.
    int ended = 0, gone = 0;
    for (int frame = 1; frame <= 10 && gone == 0; ++frame) {
        Step();
        if (ended == 0 && !source->isPlaying()) ended = frame;
        if (Roots("Audio_2001001").empty()) gone = frame;
    }
    ASSERT_GT(ended, 0);
    // It looks every second frame of its life, and never before the sound has ended.
    EXPECT_GE(gone, ended);
    EXPECT_LE(gone - ended, 2);
    EXPECT_EQ(gone % 2, 0);
    EXPECT_FALSE(source->IsAlive());
    EXPECT_TRUE(audio().dic().empty());
}

TEST_F(AudioTest, SoundsThatCannotPlayLeaveNoPlayUnderWay) {
    // No row: nothing is made and the id stays playable.
    for (int i = 0; i < 3; ++i) audio().Play(kNoRow, 1.0f);
    EXPECT_TRUE(Roots("Audio_3999999").empty());
    EXPECT_TRUE(audio().dic().empty());

    // A row whose clip the pack lacks: the silent object goes by itself.
    audio().Play(kNoClip, 1.0f);
    // The silent play takes a place at first and gives it back when its object goes, by frame 2.
    EXPECT_EQ(audio().PlaysUnderWay(kNoClip), 1);
    Step(2);
    EXPECT_TRUE(Roots("Audio_3000001").empty());
    EXPECT_TRUE(audio().dic().empty());

    // No audio table at all: the failure is dropped.
    tables_->assets.erase("Table_Audio");
    // The loaded table is released after its bytes are erased, so that the next play has to ask
    // the source, which no longer has them.
    app::TableManager::Instance().ReleaseTable<ExcelToProtobuf::Table_Audio>();
    EXPECT_NO_THROW(audio().Play(kShort, 1.0f));
    EXPECT_NO_THROW(audio().PlayBGM(kArenaBgm));
    EXPECT_TRUE(Roots("Audio_2001001").empty());
    EXPECT_TRUE(audio().dic().empty());
}

TEST_F(AudioTest, SoundObjectsDestroyedByASceneChangeGiveTheirPlaysBack) {
    // Whatever scene name is asked for, the source answers with a scene without roots, so a sound
    // found after the load cannot come from the scene's data.
    engine::SceneManager::Instance().SetSceneSource([](const std::string&) {
        return std::make_shared<const nlohmann::json>(nlohmann::json{{"roots", nlohmann::json::array()}});
    });
    audio().Play(kShort, 1.0f);
    audio().Play(kShort, 1.0f);
    audio().PlayBGM(kArenaBgm);
    // Both places of the id are taken here, so the play after the change succeeds only if the
    // destroyed objects gave theirs back.
    ASSERT_EQ(audio().PlaysUnderWay(kShort), 2);
    ASSERT_TRUE(engine::SceneManager::Instance().LoadScene("Next"));
    EXPECT_TRUE(Roots("Audio_2001001").empty());
    EXPECT_TRUE(audio().dic().empty());
    audio().Play(kShort, 1.0f);
    EXPECT_EQ(Roots("Audio_2001001").size(), 1u);

    // The music object went with the scene: stopping it only forgets it.
    EXPECT_EQ(audio().AudioBGM(), nullptr);
    EXPECT_NO_THROW(audio().StopBGM());
}

TEST_F(AudioTest, BackgroundMusicOfTheStore) {
    audio().PlayBGM(kArenaBgm);
    auto first = audio().AudioBGM();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_TRUE(first->loop());
    EXPECT_FLOAT_EQ(first->volume(), 1.0f);
    EXPECT_EQ(first->gameObject()->GetName(), "Audio_2001012");
    // Music loops until it is stopped or replaced, so its object has no self-removal and its play
    // is not counted in dic.
    EXPECT_FALSE(first->gameObject()->GetComponent<app::AudioAutoDestory>());
    EXPECT_TRUE(audio().dic().empty());

    // The same id again starts it anew on a new object.
    Step(30);
    audio().PlayBGM(kArenaBgm);
    auto second = audio().AudioBGM();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    // The test still holds the old source, so it can be asked whether it is alive although its
    // object was destroyed.
    EXPECT_FALSE(first->IsAlive());
    EXPECT_FLOAT_EQ(second->time(), 0.0f);
    EXPECT_EQ(Roots("Audio_2001012").size(), 1u);

    // An id without a row leaves the music playing.
    audio().PlayBGM(kNoRow);
    // The same source is still there, so the missing row was noticed before the old music was
    // stopped.
    EXPECT_EQ(audio().AudioBGM(), second);
    EXPECT_TRUE(second->isPlaying());

    audio().PlayBGM(kOtherBgm);
    EXPECT_FALSE(second->IsAlive());
    EXPECT_EQ(audio().AudioBGM()->clip()->GetName(), "bgm_b");

    audio().StopBGM();
    EXPECT_EQ(audio().AudioBGM(), nullptr);
    EXPECT_TRUE(Roots("Audio_2001002").empty());
}

TEST_F(AudioTest, SoldierAttackVolumeFallsWithDistanceFromTheOwnTroop) {
    std::vector<std::int32_t> draws;
    std::int32_t nextIndex = 0;
    // Replaces the random draw: it records the upper bound and returns the index chosen by the
    // case. The bound is exclusive and equals the number of candidates, so index 3 of 4 is the
    // last one.
    audio().SetRandomRange([&](std::int32_t lo, std::int32_t hi) {
        EXPECT_EQ(lo, 0);
        draws.push_back(hi);
        return nextIndex;
    });

    // Without an own troop nothing is drawn or played.
    audio().PlaySoldierAttack(1, 0, 0, 0);
    // The first call had no locator at all; this one has a locator that finds no troop. Both must
    // end before the draw.
    std::optional<engine::Vector3> own;
    audio().SetOwnTroopLocator([&] { return own; });
    audio().PlaySoldierAttack(1, 0, 0, 0);
    EXPECT_TRUE(draws.empty());
    own = engine::Vector3(10.0f, 0.0f, 10.0f);

    // The expected volumes fit 1 - distance / 50: 42.5 - 10 = 32.5 units give 0.35 and 35 - 10 =
    // 25 give 0.5. The third case differs only in y, so height counts as distance. A sound is
    // heard at 32.5 units but not at 33, and types 0 and 5 lie outside the range that draws.
    struct Case {
        std::int32_t type;
        engine::Vector3 at;
        std::int32_t index;
        std::int32_t expectedId;   // 0: nothing plays
        float expectedVolume;
        std::int32_t candidates;   // 0: nothing is drawn
    } const cases[] = {
        {1, {10.0f, 0.0f, 10.0f}, 3, 2002009, 1.0f, 4},
        {2, {42.5f, 0.0f, 10.0f}, 4, 2002005, 0.35f, 5},
        {3, {10.0f, 32.5f, 10.0f}, 0, 2002010, 0.35f, 3},
        {4, {10.0f, 0.0f, 35.0f}, 3, 2002016, 0.5f, 4},
        {2, {10.0f, 0.0f, 43.0f}, 1, 0, 0.0f, 5},  // 33 units: drawn, not heard
        {0, {10.0f, 0.0f, 10.0f}, 0, 0, 0.0f, 0},
        {5, {10.0f, 0.0f, 10.0f}, 0, 0, 0.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        draws.clear();
        nextIndex = c.index;
        // No frame is stepped between cases, so earlier sounds are still under way. A silent case
        // is therefore judged by the size staying the same, not by an empty dic.
        const std::size_t before = audio().dic().size();
        audio().PlaySoldierAttack(c.type, c.at.x, c.at.y, c.at.z);
        EXPECT_EQ(draws, c.candidates ? std::vector<std::int32_t>{c.candidates} : std::vector<std::int32_t>{});
        if (c.expectedId == 0) {
            EXPECT_EQ(audio().dic().size(), before);
            continue;
        }
        // Each audible case expects a different id, so its count is 1 although the other sounds
        // remain.
        EXPECT_EQ(audio().PlaysUnderWay(c.expectedId), 1);
        auto source = SourceOf("Audio_" + std::to_string(c.expectedId));
        ASSERT_TRUE(source);
        EXPECT_FLOAT_EQ(source->volume(), c.expectedVolume);
    }
}

TEST_F(AudioTest, DefaultPickStaysAmongTheCandidates) {
    std::optional<engine::Vector3> own = engine::Vector3(0.0f, 0.0f, 0.0f);
    audio().SetOwnTroopLocator([&] { return own; });
    // The six frames let each sound end and go before the next pick. Without them the limit of two
    // plays per id would refuse repeated picks.
    for (int i = 0; i < 40; ++i) {
        audio().PlaySoldierAttack(3, 0.0f, 0.0f, 0.0f);
        Step(6);
    }
    for (const auto& go : engine::SceneManager::Instance().GetActiveScene()->GetRootGameObjects()) {
        // rfind from position 0 returns 0 only for a name that begins with the prefix, so this
        // shows that no sound object is left.
        EXPECT_NE(go->GetName().rfind("Audio_", 0), 0u) << go->GetName();
    }
    // Each of the three candidates came up (40 picks, fixed seed).
    int seen = 0;
    // The name check covers events of each action, while seen counts only the plays. A total of 40
    // means that no pick was refused.
    for (const auto& e : engine::AudioLog::Events()) {
        if (e.action == AudioEvent::Action::Play) ++seen;
        EXPECT_TRUE(e.objectName == "Audio_2002010" || e.objectName == "Audio_2002011" ||
                    e.objectName == "Audio_2002012")
            << e.objectName;
    }
    EXPECT_EQ(seen, 40);
}

// Adds the single source that AudioManager plays its clips on. Unlike AudioInstance, which makes a
// new object for each piece of music, it reuses this source.
class BackgroundMusicTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        auto boot = GameObject::Create("GameBoot");
        source_ = boot->AddComponent<AudioSource>();
        AudioManager::Instance().SetBGAudioSource(source_);
        a_ = app::ResourceManager::Instance().LoadAsset<engine::AudioClip>("bgm_a");
        b_ = app::ResourceManager::Instance().LoadAsset<engine::AudioClip>("bgm_b");
        ASSERT_TRUE(a_ && b_);
    }
    static std::size_t Plays() {
        std::size_t n = 0;
        // The comparison adds 1 for a play event and 0 for other actions.
        for (const auto& e : engine::AudioLog::Events()) n += e.action == AudioEvent::Action::Play;
        return n;
    }

    std::shared_ptr<AudioSource> source_;
    std::shared_ptr<engine::AudioClip> a_, b_;
};

TEST_F(BackgroundMusicTest, GoOnKeepsAPlayingClipAndReplayRestartsIt) {
    using Type = AudioManager::PLayBGAudioType;
    EXPECT_TRUE(source_->loop());
    AudioManager::Instance().PlayerBGAudio(a_, Type::Goon);
    EXPECT_TRUE(source_->isPlaying());
    // The clip must have moved on from 0, or keeping it and restarting it would look the same
    // below.
    Step(30);
    const float played = source_->time();
    ASSERT_GT(played, 0.0f);

    // The same clip is already playing, so Goon logs no new play and leaves the time alone.
    AudioManager::Instance().PlayerBGAudio(a_, Type::Goon);
    EXPECT_EQ(Plays(), 1u);
    EXPECT_FLOAT_EQ(source_->time(), played);

    // Replay starts the same clip over: a second play event, and the time back at 0.
    AudioManager::Instance().PlayerBGAudio(a_, Type::Replay);
    EXPECT_EQ(Plays(), 2u);
    EXPECT_FLOAT_EQ(source_->time(), 0.0f);

    // A paused clip is not playing: Goon starts it from the beginning.
    Step(10);
    // Muting pauses the source instead of turning its volume down, which is why the next Goon
    // finds it not playing.
    AudioManager::Instance().MuteBGAudio();
    EXPECT_TRUE(source_->isPaused());
    AudioManager::Instance().PlayerBGAudio(a_, Type::Goon);
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_FLOAT_EQ(source_->time(), 0.0f);
    EXPECT_EQ(Plays(), 3u);

    // Goon keeps only the clip that is already playing; a different one replaces it and logs the
    // fourth play.
    AudioManager::Instance().PlayerBGAudio(b_, Type::Goon);
    EXPECT_EQ(source_->clip(), b_);
    EXPECT_EQ(Plays(), 4u);

    AudioManager::Instance().StopBGAudio();
    EXPECT_FALSE(source_->isPlaying());
    // Stopping leaves the volume at full.
    EXPECT_FLOAT_EQ(source_->volume(), 1.0f);
}

TEST(AudioManagerWithoutSource, FailsAsANullReference) {
    // This test has no fixture, so it resets the registry itself: first to drop a source set by an
    // earlier test, and at the end to leave nothing for the next.
    platform::StateRegistry::ResetAll();
    EXPECT_THROW(AudioManager::Instance().StopBGAudio(), platform::NullReferenceException);
    // A null source is refused when it is handed over, not at the first use.
    EXPECT_THROW(AudioManager::Instance().SetBGAudioSource(nullptr), platform::NullReferenceException);
    platform::StateRegistry::ResetAll();
}

}  // namespace
