#pragma once

#include <memory>
#include <vector>

#include "platform/engine/tween/Tween.h"

namespace engine {

// Tweens played one after another or together on one time line. A tween put into a sequence is
// played by it only (the engine no longer steps it on its own); its delay offsets it within its
// place, and it is shown at its own time whenever the sequence plays across it. The whole sequence
// stops silently when the target of any of its tweens is destroyed. Its time line is fixed once it
// has started (or is over): a later change, from its own callbacks too, is ignored with a warning,
// and a tween it refuses runs on its own. A part killed or completed on its own is no longer played.
class Sequence final : public Tween {
public:
    struct Key {};
    explicit Sequence(Key) { sequence_ = true; }

    // At the end of the time line so far.
    std::shared_ptr<Sequence> Append(const std::shared_ptr<Tween>& tween);
    // Together with the tween appended (or inserted) last.
    std::shared_ptr<Sequence> Join(const std::shared_ptr<Tween>& tween);
    std::shared_ptr<Sequence> Insert(float at, const std::shared_ptr<Tween>& tween);
    std::shared_ptr<Sequence> AppendInterval(float seconds);
    std::shared_ptr<Sequence> AppendCallback(Callback fn);
    std::shared_ptr<Sequence> InsertCallback(float at, Callback fn);

private:
    struct Part {
        float at;
        std::shared_ptr<Tween> tween;
        bool begun = false;
        bool done = false;  // its OnComplete ran in the current loop
    };
    struct Call {
        float at;
        Callback fn;
        bool fired = false;
    };

    void Add(float at, const std::shared_ptr<Tween>& tween);
    // True when the time line may no longer change (with the warning).
    bool Refuse(const char* what) const;
    void Begin() override {}
    void Evaluate(float position) override;
    bool Alive() const override;

    std::vector<Part> parts_;
    std::vector<Call> calls_;
    float lastStart_ = 0.0f;
    float end_ = 0.0f;
    float lastPosition_ = -1.0f;
};

}  // namespace engine
