#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include <tsl/ordered_map.h>

namespace ExcelToProtobuf {
class Guide_button_path;
}

namespace features::cityservices {

// The unlock state of each feature button of the world HUD, by its Guide_button_path id: what lets
// the HUD's button list tell a button that has just become available (announced once, one at a
// time, by the unlock pop-up) from one that was available before. The HUD's check pass is the only
// writer: it calls PassRule for each of kButtons in order, with one picked id per pass, and applies
// each answer to its button; after the pass it shows the unlock pop-up for the picked button.
//
// Main thread only. Made on first use and kept for the process (a new sign-in keeps the states);
// StateRegistry::ResetAll drops it, as a new process would.
class BtnUnlockInstance {
public:
    enum class BtnState : std::int32_t { Locked = 0, Unlocking = 1, Unlock = 2 };

    // The nine buttons, in the order every pass visits them.
    static constexpr std::array<std::int32_t, 9> kButtons = {2002, 2005, 2011, 2004, 2008, 2009, 2013, 2012, 2010};

    // What the rules read of the arena and chapter-task stores; the defaults read those stores
    // (arena order 0 without a current arena row). Tests may replace them.
    struct Hooks {
        // Order of the player's current arena row; 0 while the player has none.
        std::function<std::int32_t()> arenaOrder;
        // ChapterTaskInstance.FinishTasks holds the task with the value true.
        std::function<bool(std::int32_t chapterTaskId)> chapterTaskFinished;
        Hooks();
    };

    // How the HUD sets its button after the rule; the scale acts before the active flag.
    enum class Scale : std::int32_t {
        None,          // left as it is
        One,           // set to 1 at once
        GrowFromZero,  // grows from 0 to 1 over kGrowSeconds with an out-back ease
        Zero,          // running tweens stopped without completing, scale 0 (the announced button)
    };
    struct Step {
        BtnState state = BtnState::Locked;
        bool active = false;
        Scale scale = Scale::None;
    };
    static constexpr float kGrowSeconds = 0.25f;

    static BtnUnlockInstance& Instance();

    tsl::ordered_map<std::int32_t, BtnState> DicBtnState;  // entries added and overwritten, never removed

    // The unlock rule of one button's row: 1 arena order, 2 clan level, 3 a finished chapter task,
    // anything else never.
    bool RuleMet(const ExcelToProtobuf::Guide_button_path& row) const;
    // One button of a check pass: decides its new state from its rule, its Is_fly, its recorded
    // state and whether a button was picked earlier in this pass (`picked`, 0 at the start of each
    // pass, set to the button's id when it becomes the announced one), and records the state.
    // `scaleX` is the button's current horizontal scale. A button without a Guide_button_path row
    // stays hidden and Locked.
    Step PassRule(std::int32_t buttonId, float scaleX, std::int32_t& picked);

    Hooks& hooks() { return hooks_; }

private:
    Hooks hooks_;
};

}  // namespace features::cityservices
