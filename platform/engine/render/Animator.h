#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

// An animation state machine, as a record: the states it knows (each with a length in seconds),
// the state playing, its normalised time (advancing with the frame time x speed / length) and
// the playback speed. Every Play is recorded in the render log's current frame; once the
// animator or its object is destroyed, those records read as gone.
class Animator : public Component {
public:
    Animator() = default;
    Animator(const Animator&) = default;

    // Adds (or re-lengthens) a state; lengths below 1e-4 s count as 1e-4 s.
    void AddState(const std::string& name, float length = 1.0f);
    bool HasState(const std::string& name) const;

    // Starts `stateName` at `normalizedTime` (0 = its start). An unknown state is not played
    // (one log line); the layer is accepted for form's sake, there is one layer.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0.0f);
    const std::string& currentState() const { return current_; }
    float normalizedTime() const { return normalizedTime_; }

    float speed() const { return speed_; }
    // Finite speeds only (0 holds the state); others are refused with one log line.
    void SetSpeed(float speed);

    // "states": [names] (length 1 s each), "speed".
    void LoadFields(const nlohmann::json& fields) override;

protected:
    void Update() override;

private:
    struct State {
        std::string name;
        float length;
    };
    const State* Find(const std::string& name) const;

    std::vector<State> states_;
    std::string current_;
    float length_ = 1.0f;
    float normalizedTime_ = 0.0f;
    float speed_ = 1.0f;
};

}  // namespace engine
