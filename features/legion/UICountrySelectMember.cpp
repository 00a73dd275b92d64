/*
 * Runs the screen of one legion: its two member lists, the join, dismiss or leave button and the
 * cohesion bar. Open loads the screen and passes the leader's id to OnShow, which requests that
 * legion and subscribes to two events. LegionTroopRefresh redraws the screen from
 * KingdomInstance's NowShowLegionInfo, LegionPointRefresh just the point figures and the cost. The
 * flags set by LegionTroopRefresh decide what the main button sends. OnHide undoes the bindings
 * and subscriptions.
 */
#include "features/legion/UICountrySelectMember.h"

#include <cmath>

#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/legion/KingdomLegionMemberAllScrollView.h"
#include "features/legion/KingdomLegionMemberScrollView.h"
#include "features/legion/LegionParts.h"
#include "platform/engine/ui/Slider.h"
#include "protocol/MsgCode.h"

namespace features::legion {
namespace {

using Action = core::MyEventAction<>;
using msg::MsgCode;

template <class T>
void Send(std::int32_t code, std::shared_ptr<T> message = std::make_shared<T>()) {
    app::MessageSender::Send(code, std::move(message));
}

// A missing row reads as 0; with all three rows gone MinutesLeft gets a zero divisor and returns
// no value.
float ConstValue(std::int32_t id) {
    const auto* row = parts::Const(id);
    return row ? row->float_value() : 0.0f;
}

}  // namespace

void UICountrySelectMember::Open(std::int64_t leaderId) {
    // The id is captured by value because the callback may run after Open has returned.
    app::UIManager::Instance().ShowUIAsync(kName, [leaderId](const std::shared_ptr<engine::GameObject>& go) {
        if (!engine::Alive(go)) return;
        if (auto screen = go->GetComponent<app::UIComponent>()) screen->OnShow(core::BoxedValue::From<std::int64_t>(leaderId));
    });
}

// Divides the points by the smaller of c69 and c67 + c70 * others, rounding up. With point 100,
// c67 2, c69 5 and c70 1, one other member gives 100 / 3, so 34; four give min(5, 6) = 5, so 20.
std::optional<std::int32_t> UICountrySelectMember::MinutesLeft(float point, float c67, float c69, float c70, std::int64_t others) {
    const float byMembers = c67 + c70 * static_cast<float>(others);
    const float divisor = c69 < byMembers ? c69 : byMembers;
    // Written as a negation so that NaN is refused along with zero and negative divisors.
    if (!(divisor > 0.0f)) return std::nullopt;
    const float minutes = std::ceil(point / divisor);
    // A tiny divisor can overflow the quotient to infinity, which is no usable time.
    if (!std::isfinite(minutes)) return std::nullopt;
    return parts::Saturate32(minutes);
}

void UICountrySelectMember::OnStart() {
    auto root = transform();
    auto text = [&](const char* path) { return parts::Get<engine::Text>(root, path); };
    mAttackText = text("Root/Info/mAttackText");
    mPeopleNumText = text("Root/Info/mPeopleNumText");
    mBtn = parts::Get<engine::Button>(root, "Root/mBtn");
    mBtnText = text("Root/mBtn/mBtnText");
    mBtn2 = parts::Get<engine::Button>(root, "Root/mBtn2");
    mBtnCost = text("Root/mBtn2/mBtnCost");
    mCohesion = ui::UIFind::Object(ui::UIFind::Node(root, "Root/mCohesion"));
    mCohesionSlider = parts::Get<engine::Slider>(root, "Root/mCohesion/mCohesionSlider");
    mPoint = text("Root/mCohesion/mPoint");
    mLessTime = text("Root/mCohesion/mLessTime");
    mReturnBtn = parts::Get<engine::Button>(root, "Root/mReturnBtn");
}

void UICountrySelectMember::OnShow(const core::BoxedValue& data) {
    auto root = transform();
    mKingdomLegionMemberScrollView = parts::Get<KingdomLegionMemberScrollView>(root, "Root/mKingdomLegionMemberScrollView");
    mKingdomLegionMemberAllScrollView = parts::Get<KingdomLegionMemberAllScrollView>(root, "Root/mKingdomLegionMemberAllScrollView");
    auto self = std::static_pointer_cast<UICountrySelectMember>(shared_from_this());
    parts::Bind(mBtn2, self, &UICountrySelectMember::OnButtonClick_mBtn2);
    parts::Bind(mBtn, self, &UICountrySelectMember::OnButtonClick_mBtn);
    parts::Bind(mReturnBtn, self, &UICountrySelectMember::OnButtonClick_mReturnBtn);
    if (auto bar = parts::Get<app::UIComponent>(root, "Root/mTopResource")) bar->OnShow(core::BoxedValue::From<std::int32_t>(5));
    // The legion's figures aren't written here; they wait for the refresh events subscribed below.
    auto req = std::make_shared<msg::kingdom::LegionReq>();
    req->set_pid(data.GetInteger());
    Send(MsgCode::Msg_Kingdom_LegionReq, req);
    auto& bus = core::EventManager::Instance();
    bus.Subscribe(core::LegionTroopRefresh, Action::Bind<&UICountrySelectMember::LegionTroopRefresh>(self));
    bus.Subscribe(core::LegionPointRefresh, Action::Bind<&UICountrySelectMember::LegionPointRefresh>(self));
}

void UICountrySelectMember::LegionTroopRefresh() {
    auto& store = KingdomInstance::Instance();
    // Copies the shared pointer, so the record outlives a replacement in the store while the lists
    // are redrawn.
    const auto legion = store.NowShowLegionInfo;
    if (!legion) return;
    if (mKingdomLegionMemberScrollView) mKingdomLegionMemberScrollView->OnShow(NoData());
    if (mKingdomLegionMemberAllScrollView) mKingdomLegionMemberAllScrollView->OnShow(NoData());
    parts::SetText(mAttackText, std::to_string(legion->simpleinfo().power()));
    // The leader isn't counted in members(), hence the 1: four members show 5.
    parts::SetText(mPeopleNumText, std::to_string(static_cast<std::int64_t>(legion->members_size()) + 1));
    IsLeader = false;
    IsMember = false;
    parts::SetActive(mBtn, false);
    const std::int64_t leader = legion->simpleinfo().leader().id();
    // The order decides the case. A player without a legion may join. Player 7 viewing the legion
    // led by 7 may dismiss it; if he belongs to the legion of 3, a shown leader 3 offers leaving,
    // while leader 9 matches no branch and the button stays hidden.
    if (!store.PlayerLegionSimpleInfo) {
        parts::SetActive(mBtn, true);
        parts::SetText(mBtnText, app::TableManager::Instance().GetLocalString("ui_country_legion_btn_join"));
    } else if (leader == app::GameInstance::Instance().mPID) {
        parts::SetActive(mBtn, true);
        parts::SetText(mBtnText, app::TableManager::Instance().GetLocalString("ui_country_legion_btn_dismiss"));
        IsLeader = true;
    } else if (leader == store.PlayerLegionSimpleInfo->leader().id()) {
        parts::SetActive(mBtn, true);
        parts::SetText(mBtnText, app::TableManager::Instance().GetLocalString("ui_country_legion_btn_leave"));
        IsMember = true;
    }
    parts::SetActive(mBtn2, IsLeader);
    parts::SetActive(mCohesion, IsLeader || IsMember);
    LegionPointRefresh();
}

void UICountrySelectMember::LegionPointRefresh() {
    auto& store = KingdomInstance::Instance();
    const auto legion = store.NowShowLegionInfo;
    if (!legion) return;
    const float point = legion->simpleinfo().point();
    // The point is a fraction with 1 as full; 0.756 gives 75.6 and shows as 75%, cut rather than
    // rounded.
    parts::SetText(mPoint, std::to_string(parts::Saturate32(point * 100.0f)) + "%");
    if (engine::Alive(mCohesionSlider)) mCohesionSlider->SetValue(point);
    parts::SetText(mBtnCost, std::to_string(store.AddPointNeedCost));
    const auto minutes = MinutesLeft(point, ConstValue(67), ConstValue(69), ConstValue(70), legion->members_size());
    // Without a finite time the text is emptied, so no stale figure remains.
    parts::SetText(mLessTime, minutes ? app::CompositeFormat::Format(app::TableManager::Instance().GetLocalString("ui_country_legion_txt_dismiss_time"), {std::to_string(*minutes)}) : "");
}

void UICountrySelectMember::OnButtonClick_mBtn() {
    if (IsLeader) {
        Send<msg::kingdom::DismissLegionReq>(MsgCode::Msg_Kingdom_DismissLegionReq);
        Close();
    } else if (IsMember) {
        Send<msg::kingdom::LeaveLegionReq>(MsgCode::Msg_Kingdom_LeaveLegionReq);
        Close();
    } else {
        // Reached with both flags false, which is the join case, as LegionTroopRefresh hides the
        // button for a member of another legion. Joining is sent as a yes to the shown leader, and
        // the screen stays open.
        const auto legion = KingdomInstance::Instance().NowShowLegionInfo;
        if (!legion) return;
        auto req = std::make_shared<msg::kingdom::AgreeOrRefuseLegionReq>();
        req->set_leaderpid(legion->simpleinfo().leader().id());
        req->set_yes(true);
        Send(MsgCode::Msg_Kingdom_AgreeOrRefuseLegionReq, req);
    }
}

void UICountrySelectMember::OnButtonClick_mBtn2() {
    // Checks the slider, which LegionPointRefresh last set, not the store. If the slider is
    // missing the check is skipped and the request goes out.
    if (engine::Alive(mCohesionSlider) && mCohesionSlider->value() >= 1.0f) {
        app::GameInstance::Instance().ShowTipByLocal(kFull);
        return;
    }
    Send<msg::kingdom::AddLegionPointReq>(MsgCode::Msg_Kingdom_AddLegionPointReq);
}

void UICountrySelectMember::Close() {
    // After a dismiss or leave, this request follows the one that changed the legion.
    Send<msg::kingdom::LegionListReq>(MsgCode::Msg_Kingdom_LegionListReq);
    app::UIManager::Instance().CloseUI(kName);
}

void UICountrySelectMember::OnHide() {
    for (const auto& b : {mBtn, mBtn2, mReturnBtn}) parts::Unbind(b);
    auto self = std::static_pointer_cast<UICountrySelectMember>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    // Method and owner are the same as in OnShow, to match the subscription.
    bus.Unsubscribe(core::LegionTroopRefresh, Action::Bind<&UICountrySelectMember::LegionTroopRefresh>(self));
    bus.Unsubscribe(core::LegionPointRefresh, Action::Bind<&UICountrySelectMember::LegionPointRefresh>(self));
}

}  // namespace features::legion
