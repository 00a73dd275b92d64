#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>

#include "platform/engine/AudioSource.h"
#include "platform/engine/Vector3.h"

namespace app {

// The sound store: plays sound effects by their id in the audio table, each on a scene object of its
// own ("Audio_" and the id, at the root of the current scene) that goes when the sound has ended;
// allows at most two plays of one id at a time; plays the arena's soldier attack sounds quieter with
// distance from the player's own troop; and keeps one background music object of its own.
// Main thread only.
class AudioInstance {
public:
    // The scene position of the player's own troop, or none while there is no own troop. The global
    // state fills it in; without it no soldier attack sound plays.
    using OwnTroopLocator = std::function<std::optional<engine::Vector3>()>;
    // A random integer at least `minInclusive` and below `maxExclusive`.
    using RandomRange = std::function<std::int32_t(std::int32_t minInclusive, std::int32_t maxExclusive)>;

    static AudioInstance& Instance();

    AudioInstance();
    AudioInstance(const AudioInstance&) = delete;
    AudioInstance& operator=(const AudioInstance&) = delete;

    // Plays the sound once at `volume` (0 to 1), unless two plays of the id are under way. An id
    // without a row, or a clip that fails to load, plays nothing and reports nothing.
    void Play(std::int32_t auduoId, float volume);
    // Gives back one play of the id; an id with no play under way is ignored.
    void Remove(std::int32_t auduoId);
    // Replaces the store's background music by the sound, looping at full volume. An id without a
    // row leaves the current music playing.
    void PlayBGM(std::int32_t auduoId);
    // Stops and destroys the store's background music object, when it still exists.
    void StopBGM();
    // Plays one of the soldier type's attack sounds, picked at random, at a volume falling from 1 at
    // the own troop to 0.35 at 32.5 units; farther away, or without an own troop, nothing plays.
    void PlaySoldierAttack(std::int32_t soldierType, float x, float y, float z);

    // Plays under way by sound id (an id with none has no entry).
    const std::map<std::int32_t, std::int32_t>& dic() const { return dic_; }
    std::int32_t PlaysUnderWay(std::int32_t auduoId) const;
    // The source of the store's background music, while it exists.
    std::shared_ptr<engine::AudioSource> AudioBGM() const;

    void SetOwnTroopLocator(OwnTroopLocator locator) { ownTroop_ = std::move(locator); }
    // Replaces the random generator behind the pick of an attack sound; none restores the default.
    void SetRandomRange(RandomRange random);

private:
    std::int32_t RandomIndex(std::int32_t count);

    std::map<std::int32_t, std::int32_t> dic_;
    std::weak_ptr<engine::AudioSource> audioBGM_;
    OwnTroopLocator ownTroop_;
    RandomRange random_;
    std::mt19937 engine_;
};

}  // namespace app
