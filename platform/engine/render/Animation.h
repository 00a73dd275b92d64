#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

// The play state of one clip of an Animation.
struct AnimationState {
    std::string name;
    float length = 1.0f;
    float time = 0.0f;   // seconds into the clip
    float speed = 1.0f;  // finite values only
    bool playing = false;
};

// A clip player, as a record: named clips with their lengths; Play starts one clip (stopping the
// others) and the frame time moves it on by its speed until it reaches its end (it plays once).
// Plays and stops are recorded in the render log's current frame.
class Animation : public Component {
public:
    Animation() = default;
    Animation(const Animation&) = default;

    // Adds (or re-lengthens) a clip; lengths below 1e-4 s count as 1e-4 s.
    void AddClip(const std::string& name, float length);
    // The clip's state, for reading or setting its time and speed; none for an unknown clip.
    // Valid until the next AddClip.
    AnimationState* GetState(const std::string& name);
    int clipCount() const { return static_cast<int>(clips_.size()); }

    // False (with nothing changed) for an unknown clip.
    bool Play(const std::string& name);
    void Stop();
    // Sets the clip back to its start.
    void Rewind(const std::string& name);
    bool isPlaying() const;
    bool IsPlaying(const std::string& name) const;

    // "clips": [names] (1 s each).
    void LoadFields(const nlohmann::json& fields) override;

protected:
    void Update() override;

private:
    void Record(bool play, const AnimationState& s);
    std::vector<AnimationState> clips_;
};

}  // namespace engine
