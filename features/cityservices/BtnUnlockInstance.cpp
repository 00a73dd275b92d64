/*
 * Decides for the HUD whether each button is hidden, shown or announced. PassRule tests the
 * button's table row through RuleMet, compares the result with the state recorded in DicBtnState
 * by earlier passes, and records the new one. The caller's picked id links the calls of one pass
 * and lets one button at most be announced in it.
 */
#include "features/cityservices/BtnUnlockInstance.h"

#include "app/state/PlayerInfoInstance.h"
#include "app/tables/TableRows.h"
#include "features/arena/ArenaInstance.h"
#include "features/tasks/ChapterTaskInstance.h"
#include "platform/runtime/DroppedOnReset.h"
#include "tables/task/Guide_button_path.pb.h"

namespace features::cityservices {

BtnUnlockInstance::Hooks::Hooks()
    : arenaOrder([] {
          const auto& arena = features::ArenaInstance::Instance().NowArena;
          return arena ? arena->order() : std::int32_t{0};
      }),
      chapterTaskFinished([](std::int32_t chapterTaskId) {
          const auto& finished = features::ChapterTaskInstance::Instance().FinishTasks;
          const auto it = finished.find(chapterTaskId);
          return it != finished.end() && it->second;
      }) {}

BtnUnlockInstance& BtnUnlockInstance::Instance() {
    return platform::DroppedOnReset<BtnUnlockInstance>::Instance("features.BtnUnlockInstance");
}

// An empty arenaOrder hook counts as order 0, which still meets a parameter of 0; an empty
// chapterTaskFinished hook meets nothing.
bool BtnUnlockInstance::RuleMet(const ExcelToProtobuf::Guide_button_path& row) const {
    switch (row.unlock_type()) {
        case 1: return (hooks_.arenaOrder ? hooks_.arenaOrder() : 0) >= row.unlock_param();
        case 2: return app::PlayerInfoInstance::Instance().FamilyLevel >= row.unlock_param();
        case 3: return hooks_.chapterTaskFinished && hooks_.chapterTaskFinished(row.unlock_param());
        default: return false;
    }
}

BtnUnlockInstance::Step BtnUnlockInstance::PassRule(std::int32_t buttonId, float scaleX, std::int32_t& picked) {
    Step step;
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Guide_button_path>(buttonId);
    if (row != nullptr && RuleMet(*row)) {
        step.active = true;
        // An announced button was left at scale 0, so the next pass lets it grow in; one with any
        // other scale is set to 1.
        step.scale = scaleX != 0.0f ? Scale::One : Scale::GrowFromZero;
        step.state = BtnState::Unlock;
        const auto held = DicBtnState.find(buttonId);
        // Only a button seen locked before is announced: the first pass after start announces none.
        if (row->is_fly() == 1 && held != DicBtnState.end() && held->second == BtnState::Locked) {
            // If 2002 and 2005 unlock together, 2002 is picked and 2005 stays Locked. In the next
            // pass 2002 is held as Unlocking and becomes Unlock, while 2005, still held as Locked,
            // is picked.
            if (picked == 0) {
                picked = buttonId;
                step.scale = Scale::Zero;
                step.state = BtnState::Unlocking;
            } else {
                step.active = false;  // waits for the pass after the announcement in progress
                step.state = BtnState::Locked;
            }
        }
    }
    // Written last, because the choice above needs the previous state. A failed rule or missing
    // row is recorded as Locked too, which is what allows a later announcement.
    DicBtnState.insert_or_assign(buttonId, step.state);
    return step;
}

}  // namespace features::cityservices
