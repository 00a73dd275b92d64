/*
 * Keeps one process-wide table of callbacks through which the UI code reaches other subsystems.
 * Current creates it with defaults on first use and registers its reset; Reset puts the defaults
 * back.
 */
#include "ui/UIKitHooks.h"

#include "app/tables/TableManager.h"
#include "platform/runtime/StateRegistry.h"
#include "tables/item/Item.pb.h"
#include "ui/PowerText.h"

namespace ui {

// Each entry gets a callable default, because calling an empty std::function throws; callers can
// then invoke a hook nobody has replaced.
UIKitHooks::UIKitHooks()
    : playerKingdomId([] { return std::int64_t{0}; }),
      openUIStart([](const std::shared_ptr<engine::Transform>&) {}),
      openUIShow([](const std::shared_ptr<engine::Transform>&) {}),
      itemName([](std::int32_t id) {
          auto items = app::TableManager::Instance().GetTable<ExcelToProtobuf::Table_Item>();
          const auto* row = items.Find(id);
          // An id without a row is shown as its number, so 1001 becomes "1001".
          return row ? app::TableManager::Instance().GetLocalString(row->name()) : std::to_string(id);
      }),
      playerDiamonds([] { return std::int64_t{0}; }),
      showReward([](const std::map<std::int32_t, std::int32_t>&) {}),
      sweepLightPhases([] { return std::pair<float, float>(3.3f, 3.0f); }),
      soldierCount([] { return std::pair<std::int32_t, std::int32_t>(0, 0); }),
      arenaNowRank([] { return std::string(); }),
      arenaNowGrade([] { return std::string(); }),
      showPower([](std::int64_t v) { return PowerText::KM(v); }),
      enterArena([] {}),
      beforeShow([](const std::string&, const std::shared_ptr<engine::GameObject>&) {}),
      nextCheckBtnState([] {}),
      setOuterCity([](const std::shared_ptr<engine::Component>&) {}),
      showHudParts([](const std::shared_ptr<engine::GameObject>&) {}),
      showGuideHand([](const std::shared_ptr<engine::GameObject>&, std::int32_t, std::int32_t) {}),
      closeNewPlayerGuide([] {}) {}

UIKitHooks& UIKitHooks::Current() {
    static UIKitHooks* hooks = [] {
        auto* h = new UIKitHooks();
        platform::StateRegistry::Register("ui.UIKitHooks", [] { UIKitHooks::Reset(); });
        return h;
    }();
    return *hooks;
}

// Assigns over the existing object, so references from Current stay valid, but callbacks installed
// earlier are lost and have to be set again.
void UIKitHooks::Reset() { Current() = UIKitHooks(); }

}  // namespace ui
