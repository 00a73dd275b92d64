/*
 * Plays sounds from the audio table and counts the effects under way per id in dic_. Play raises
 * the count before it creates anything; the AudioAutoDestory it attaches lowers it through Remove
 * when the sound or its object ends, and Play lowers it itself when the start fails.
 * PlaySoldierAttack works out a volume and a random pick and then goes through Play, so the same
 * limit holds for it. Background music stays outside the counts, on one looping source.
 */
#include "app/audio/AudioInstance.h"

#include <cmath>
#include <string>
#include <utility>

#include "app/audio/AudioAutoDestory.h"
#include "app/resources/ResourceManager.h"
#include "app/tables/TableManager.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/GameObject.h"
#include "platform/runtime/DroppedOnReset.h"
#include "tables/system/Audio.pb.h"

namespace app {
namespace {

// A fixed seed keeps runs reproducible.
constexpr std::mt19937::result_type kSeed = 20'021;

constexpr std::int32_t kAttackType1[] = {2002006, 2002007, 2002008, 2002009};
constexpr std::int32_t kAttackType2[] = {2002001, 2002002, 2002003, 2002004, 2002005};
constexpr std::int32_t kAttackType3[] = {2002010, 2002011, 2002012};
constexpr std::int32_t kAttackType4[] = {2002013, 2002014, 2002015, 2002016};

// Heard up to 32.5 units away: full volume at 0, falling to 0 at 50, silent below 0.35.
constexpr float kAttackFalloff = 50.0f;
constexpr float kAttackMinVolume = 0.35f;

std::string ObjectName(std::int32_t id) { return "Audio_" + std::to_string(id); }

const ExcelToProtobuf::Audio* FindRow(std::int32_t id) {
    return TableManager::Instance().GetTable<ExcelToProtobuf::Table_Audio>().Find(id);
}

}  // namespace

AudioInstance& AudioInstance::Instance() {
    return platform::DroppedOnReset<AudioInstance>::Instance("app.AudioInstance");
}

AudioInstance::AudioInstance() : engine_(kSeed) {}

void AudioInstance::Play(std::int32_t auduoId, float volume) {
    // Count the play first: at most two of one id at a time.
    if (auto it = dic_.find(auduoId); it != dic_.end()) {
        // Counts of 0 and 1 let the play through; at 2 it is refused before any object is created.
        if (it->second > 1) return;
        ++it->second;
    } else {
        dic_.emplace(auduoId, 1);
    }

    std::shared_ptr<engine::GameObject> go;
    bool started = false;
    try {
        if (const ExcelToProtobuf::Audio* row = FindRow(auduoId)) {
            go = engine::GameObject::Create(ObjectName(auduoId));
            auto source = go->AddComponent<engine::AudioSource>();
            source->SetClip(ResourceManager::Instance().LoadAsset<engine::AudioClip>(row->asset()));
            source->SetLoop(false);
            source->SetVolume(volume);
            source->Play();
            // Attached last: if loading or starting the clip throws, the object has no component
            // yet that would give the play back a second time when it is destroyed.
            go->AddComponent<AudioAutoDestory>()->SetAudioId(auduoId);
            started = true;
        }
    } catch (...) {
        // A sound that cannot be played is dropped silently.
    }
    if (!started) {
        // Nothing is under way: give the play back, so that a failed play never silences the id.
        Remove(auduoId);
        if (go) engine::EngineObject::Destroy(go);
    }
}

void AudioInstance::Remove(std::int32_t auduoId) {
    auto it = dic_.find(auduoId);
    if (it == dic_.end()) return;
    if (--it->second < 1) dic_.erase(it);
}

std::int32_t AudioInstance::PlaysUnderWay(std::int32_t auduoId) const {
    auto it = dic_.find(auduoId);
    return it == dic_.end() ? 0 : it->second;
}

void AudioInstance::PlayBGM(std::int32_t auduoId) {
    try {
        const ExcelToProtobuf::Audio* row = FindRow(auduoId);
        if (row == nullptr) return;  // the music playing goes on
        // Called only after the row is found, because the old music object is destroyed here and
        // cannot be resumed.
        StopBGM();
        auto go = engine::GameObject::Create(ObjectName(auduoId));
        auto source = go->AddComponent<engine::AudioSource>();
        // Remembered before the clip is loaded, so StopBGM can still find and destroy the object
        // if loading throws. The reference is weak because the object belongs to the scene and may
        // go with it.
        audioBGM_ = source;
        source->SetClip(ResourceManager::Instance().LoadAsset<engine::AudioClip>(row->asset()));
        source->SetLoop(true);
        source->SetVolume(1.0f);
        source->Play();
    } catch (...) {
        // As for sound effects: dropped silently.
    }
}

void AudioInstance::StopBGM() {
    auto source = audioBGM_.lock();
    // The source can still be referenced after its engine object has been destroyed, so a
    // successful lock alone is not enough.
    if (engine::Alive(source)) {
        source->Stop();
        if (auto go = source->gameObject()) engine::EngineObject::Destroy(go);
    }
    audioBGM_.reset();
}

std::shared_ptr<engine::AudioSource> AudioInstance::AudioBGM() const {
    auto source = audioBGM_.lock();
    return engine::Alive(source) ? source : nullptr;
}

void AudioInstance::SetRandomRange(RandomRange random) { random_ = std::move(random); }

// The count must be at least 1, since both branches use count - 1 as the highest index.
std::int32_t AudioInstance::RandomIndex(std::int32_t count) {
    if (random_) {
        // With 4 candidates a pick of 7 becomes 3 and a pick of -1 becomes 0.
        const std::int32_t index = random_(0, count);
        // A replaced generator is outside code: keep its pick inside the candidates.
        return index < 0 ? 0 : index >= count ? count - 1 : index;
    }
    // This distribution includes its upper bound, unlike RandomRange, hence count - 1.
    return std::uniform_int_distribution<std::int32_t>(0, count - 1)(engine_);
}

void AudioInstance::PlaySoldierAttack(std::int32_t soldierType, float x, float y, float z) {
    if (!ownTroop_) return;
    const std::optional<engine::Vector3> own = ownTroop_();
    if (!own) return;

    const std::int32_t* ids = nullptr;
    std::int32_t count = 0;
    switch (soldierType) {
        case 1: ids = kAttackType1; count = static_cast<std::int32_t>(std::size(kAttackType1)); break;
        case 2: ids = kAttackType2; count = static_cast<std::int32_t>(std::size(kAttackType2)); break;
        case 3: ids = kAttackType3; count = static_cast<std::int32_t>(std::size(kAttackType3)); break;
        case 4: ids = kAttackType4; count = static_cast<std::int32_t>(std::size(kAttackType4)); break;
        default: return;
    }

    const float dx = x - own->x, dy = y - own->y, dz = z - own->z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // At 20 units this gives (50 - 20) / 50 = 0.6 and the sound plays; at 40 it gives 0.2, under
    // the minimum, and nothing does.
    float v = (kAttackFalloff - d) / kAttackFalloff;
    if (v < 0.0f) v = 0.0f;
    else if (v > 1.0f) v = 1.0f;
    // The pick is drawn whether or not the sound is heard.
    const std::int32_t pick = ids[RandomIndex(count)];
    if (v >= kAttackMinVolume) Play(pick, v);
}

}  // namespace app
