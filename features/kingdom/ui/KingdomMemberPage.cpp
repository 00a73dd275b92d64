/*
 * Runs the member page: a kingdom header, a grouped list and a row list, all fed from the kingdom
 * store. The grouped list gets its groups and nodes once at start, whereas the row list's fold
 * states are reset at each show. A show subscribes to the kingdom info event and also draws at
 * once, so the header does not have to wait for the next event.
 */
#include "features/kingdom/ui/KingdomMemberPage.h"

#include "app/tables/TableManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/kingdom/ui/KingdomMemberComScrollView.h"
#include "features/kingdom/ui/KingdomMemberScrollView.h"
#include "features/kingdom/ui/KingdomUiParts.h"

namespace features::kingdom {
namespace {

using Action = core::MyEventAction<>;

}  // namespace

void KingdomMemberPage::OnStart() {
    auto root = transform();
    mKingdomMemberScrollView = parts::Get<KingdomMemberScrollView>(root, "mKingdomMemberScrollView");
    mCountryName = parts::Get<engine::Text>(root, "CountryInfo/mCountryName");
    mCountryAttack = parts::Get<engine::Text>(root, "CountryInfo/mCountryAttack");
    mImg = parts::Get<engine::Image>(root, "CountryInfo/mHeroItem/Mask/mImg");
    auto list = parts::Get<KingdomMemberComScrollView>(root, "mKingdomMemberComScrollView");
    if (!list) return;
    list->OnStart();
    const auto& info = KingdomInstance::Instance().PlayerKingdomInfo;
    // A group is added for each level even when the kingdom info is absent or no member has that
    // level. Members outside levels 1 to 4 get no node here.
    for (std::int32_t level = 4; level >= 1; --level) {
        auto group = list->AddGroupCanvas(core::BoxedValue::From<std::int32_t>(level));
        if (!info) continue;
        for (const auto& m : info->members()) {
            // The id is boxed as 64 bits, the width in which ShowNode reads it back to find the
            // member.
            if (m.level() == level) list->AddNodeCanvas(core::BoxedValue::From<std::int64_t>(m.id()), group);
        }
    }
    // Comes after the loop so that the list is shown with its groups and nodes in place.
    list->OnShow(NoData());
}

void KingdomMemberPage::OnShow(const core::BoxedValue&) {
    auto& store = KingdomInstance::Instance();
    mKingdomMemberScrollView = parts::Get<KingdomMemberScrollView>(transform(), "mKingdomMemberScrollView");
    // Cleared first so that levels no longer in the store leave no entry behind. With levels 5, 4
    // and 3 the result is true, false, false. This must come before the row list is shown, because
    // its rows read the map.
    store.DicKingdomMemberShow.clear();
    for (const auto& [level, rows] : store.DicKingdomMemberInfoForShow) store.DicKingdomMemberShow[level] = level == 5;
    core::EventManager::Instance().Subscribe(
        core::PlayerKingdomInfo, Action::Bind<&KingdomMemberPage::ShowData>(std::static_pointer_cast<KingdomMemberPage>(shared_from_this())));
    ShowData();
    // The row list is drawn right after the reset, as the territory page draws its own.
    if (mKingdomMemberScrollView) mKingdomMemberScrollView->OnShow(NoData());
}

void KingdomMemberPage::ShowData() {
    const auto& info = KingdomInstance::Instance().PlayerKingdomInfo;
    // Without info the header keeps what it showed before.
    if (!info) return;
    parts::SetSprite(mImg, info->kingavatar());
    parts::SetPlainText(mCountryName, KingdomInstance::KingName(*info));
    parts::SetText(mCountryAttack, std::to_string(info->influence()));
}

// Takes off the subscription made in OnShow, naming the same event and method. OnDestroy runs it
// as well.
void KingdomMemberPage::OnHide() {
    core::EventManager::Instance().Unsubscribe(
        core::PlayerKingdomInfo, Action::Bind<&KingdomMemberPage::ShowData>(std::static_pointer_cast<KingdomMemberPage>(shared_from_this())));
}

}  // namespace features::kingdom
