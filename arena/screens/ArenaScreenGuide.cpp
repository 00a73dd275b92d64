/*
 * Routes guide questions and actions through replaceable functions, with defaults that call the
 * guide store. TalkStep checks the current step, reads its dialogue group and shows the dialogue;
 * when that finishes, AfterTalk raises the tip, announces it and may move the hand. Both start
 * from Current, so a replaced function takes effect at the next call.
 */
#include "arena/screens/ArenaScreenGuide.h"

#include <charconv>
#include <string>

#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/tasks/GuideInstance.h"
#include "platform/runtime/DroppedOnReset.h"

namespace arena::screens {
namespace {

features::GuideInstance& Guide() { return features::GuideInstance::Instance(); }

}  // namespace

// The defaults call Guide() each time they run and hold no reference to the store, so they reach
// whichever instance is current.
ArenaScreenGuide::ArenaScreenGuide()
    : hasStep([] { return Guide().GetGuideCfg() != nullptr; }),
      talkGroup([] { return Guide().GetTalkGroup(); }),
      stepDialogue([](std::int32_t& group) {
          const auto row = Guide().GetGuideCfg();
          if (!row) return false;
          const std::string& desc = row->desc();
          const char* end = desc.data() + desc.size();
          const auto [ptr, ec] = std::from_chars(desc.data(), end, group);
          // The whole text must be consumed: "12" gives group 12, while "12,13" gives false and no
          // dialogue opens.
          return ec == std::errc() && ptr == end && !desc.empty();
      }),
      doNewPlayerGuide([] { return Guide().DoNewPlayerGuide(); }),
      isHandMove([] { return Guide().IsHandMove(); }),
      handMove([] { Guide().HandMove(); }),
      showDialogue([](std::int32_t group, std::function<void()> done) { Guide().ShowDialogue(group, std::move(done)); }),
      setTalkTip([](bool on) { Guide().GuideSetTalkTip = on; }),
      newPlayerNowGuideId([] { return Guide().GetNewPlayerNowGuideId(); }) {}

ArenaScreenGuide& ArenaScreenGuide::Current() {
    return platform::DroppedOnReset<ArenaScreenGuide>::Instance("arena.screens.ArenaScreenGuide");
}

void ArenaScreenGuide::AfterTalk() {
    auto& guide = Current();
    guide.setTalkTip(true);
    core::EventManager::Instance().Publish(core::GuideArenaPlayerTalkSet);
    // The publish may reset the process state: ask the guide afresh.
    auto& again = Current();
    // The hand check comes first, so doNewPlayerGuide is not called for a step without a hand
    // move.
    if (again.isHandMove() && again.doNewPlayerGuide()) again.handMove();
}

void ArenaScreenGuide::TalkStep() {
    auto& guide = Current();
    // The order matters: doNewPlayerGuide is asked only after the step and its talk group have
    // passed.
    if (!guide.hasStep() || guide.talkGroup() != 1 || !guide.doNewPlayerGuide()) return;
    std::int32_t group = 0;
    if (!guide.stepDialogue(group)) return;
    guide.showDialogue(group, [] { AfterTalk(); });
}

}  // namespace arena::screens
