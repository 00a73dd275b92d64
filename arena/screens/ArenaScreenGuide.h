#pragma once

#include <cstdint>
#include <functional>

namespace arena::screens {

// What the lobby, its reward list and the result screen ask of the new-player guide. The defaults
// go to the guide store; tests put a recording guide in. Main thread only; a process reset
// restores the defaults.
struct ArenaScreenGuide {
    // A current step exists (GuideInstance.GetGuideCfg gives a row).
    std::function<bool()> hasStep;
    std::function<std::int32_t()> talkGroup;
    // The current step's Desc read as a dialogue group; false when it is no decimal number.
    std::function<bool(std::int32_t& group)> stepDialogue;
    std::function<bool()> doNewPlayerGuide;
    std::function<bool()> isHandMove;
    std::function<void()> handMove;
    std::function<void(std::int32_t group, std::function<void()> done)> showDialogue;
    std::function<void(bool on)> setTalkTip;
    std::function<std::int32_t()> newPlayerNowGuideId;

    ArenaScreenGuide();
    static ArenaScreenGuide& Current();

    // The continuation of the lobby's dialogues: the talk tip is raised, 31039 is published and
    // the hand moves when the step is a hand step that opens.
    static void AfterTalk();
    // Shows the dialogue of the current step when there is one, its talk group is 1 and it opens.
    static void TalkStep();
};

}  // namespace arena::screens
