/*
 * Shows the list of legions and a manage button that follows the player's own legion. OnShow binds
 * the button, subscribes to LegionListRefresh and then runs the same handler directly, so the page
 * is filled from stored data without waiting for an event. ShowData derives IsLeader and IsMember
 * from KingdomInstance, and the button handler acts on those flags as last computed. OnHide
 * removes the listeners and the subscription.
 */
#include "features/legion/KingdomLegionPage.h"

#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/legion/KingdomLegionScrollView.h"
#include "features/legion/LegionParts.h"
#include "features/legion/UICountrySelectMember.h"
#include "protocol/MsgCode.h"

namespace features::legion {
namespace {

using Action = core::MyEventAction<>;
using msg::MsgCode;

}  // namespace

void KingdomLegionPage::OnStart() {
    auto root = transform();
    mManageCorpsBtn = parts::Get<engine::Button>(root, "mManageCorpsBtn");
    mManageCorpsText = parts::Get<engine::Text>(root, "mManageCorpsBtn/mManageCorpsText");
    mDisbandCorpsBtn = parts::Get<engine::Button>(root, "mDisbandCorpsBtn");
    mKingdomLegionScrollView = parts::Get<KingdomLegionScrollView>(root, "mKingdomLegionScrollView");
}

void KingdomLegionPage::OnShow(const core::BoxedValue&) {
    auto self = std::static_pointer_cast<KingdomLegionPage>(shared_from_this());
    parts::Bind(mManageCorpsBtn, self, &KingdomLegionPage::OnButtonClick_mManageCorpsBtn);
    core::EventManager::Instance().Subscribe(core::LegionListRefresh, Action::Bind<&KingdomLegionPage::LegionListRefresh>(self));
    LegionListRefresh();
}

void KingdomLegionPage::LegionListRefresh() {
    ShowData();
    if (mKingdomLegionScrollView) mKingdomLegionScrollView->OnShow(NoData());
}

// At most one flag ends up true. For player 7, an own legion led by 7 sets IsLeader, one led by 3
// sets IsMember, and none leaves both false.
void KingdomLegionPage::ShowData() {
    IsLeader = false;
    IsMember = false;
    if (const auto& own = KingdomInstance::Instance().PlayerLegionSimpleInfo) {
        if (own->leader().id() == app::GameInstance::Instance().mPID) {
            IsLeader = true;
        } else {
            IsMember = true;
        }
    }
    parts::SetActive(mManageCorpsBtn, true);
    auto& tables = app::TableManager::Instance();
    parts::SetText(mManageCorpsText, tables.GetLocalString(IsLeader   ? "ui_country_legion_btn_05"
                                                           : IsMember ? "ui_country_legion_btn_06"
                                                                      : "ui_country_legion_btn_02"));
    // Kept hidden in all three cases, and OnShow binds no handler to it.
    parts::SetActive(mDisbandCorpsBtn, false);
}

void KingdomLegionPage::OnButtonClick_mManageCorpsBtn() {
    const std::int64_t me = app::GameInstance::Instance().mPID;
    if (IsLeader) {
        UICountrySelectMember::Open(me);
    } else if (IsMember) {
        const auto& own = KingdomInstance::Instance().PlayerLegionSimpleInfo;
        // The flag dates from the last ShowData, so the stored legion may be gone by now; the
        // player's own id then stands in.
        UICountrySelectMember::Open(own ? own->leader().id() : me);
    } else {
        // Sent before the opened screen asks for this player's legion and before the list is
        // requested again.
        app::MessageSender::Send(MsgCode::Msg_Kingdom_BuildLegionReq, std::make_shared<msg::kingdom::BuildLegionReq>());
        UICountrySelectMember::Open(me);
        app::MessageSender::Send(MsgCode::Msg_Kingdom_LegionListReq, std::make_shared<msg::kingdom::LegionListReq>());
    }
}

void KingdomLegionPage::OnHide() {
    parts::Unbind(mManageCorpsBtn);
    parts::Unbind(mDisbandCorpsBtn);
    // Rebuilds the method and owner pair used in OnShow to name the subscription to drop.
    // shared_from_this needs the page to be still owned by a shared_ptr, also when OnDestroy calls
    // this.
    core::EventManager::Instance().Unsubscribe(
        core::LegionListRefresh,
        Action::Bind<&KingdomLegionPage::LegionListRefresh>(std::static_pointer_cast<KingdomLegionPage>(shared_from_this())));
}

}  // namespace features::legion
