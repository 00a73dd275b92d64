/*
 * Fills one candidate cell from a member record and turns a click on either button into an invite
 * request. OnStart looks the widgets up by path; Show then binds the buttons, stores the record in
 * Info and writes it out, and the click handler reads the id back from Info. OnHide removes the
 * listeners, so after it the buttons stay dead until the next Show.
 */
#include "features/legion/KingdomLegionMemberAllNode.h"

#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/legion/LegionParts.h"
#include "protocol/MsgCode.h"

namespace features::legion {

// With base 100, 0.5 per point and influence 301 the sum is 250.5 and the price 250. Beyond 2^24 a
// float can't hold every integer, so a large influence may be rounded before it is multiplied.
std::int32_t KingdomLegionMemberAllNode::Price(float base, float perInfluence, std::int64_t influence) {
    const float cost = base + perInfluence * static_cast<float>(influence);
    return parts::Saturate32(cost);
}

void KingdomLegionMemberAllNode::OnStart() {
    auto root = transform();
    auto object = [&](const char* path) { return ui::UIFind::Object(ui::UIFind::Node(root, path)); };
    mMemberName = parts::Get<engine::Text>(root, "mMemberName");
    mMemberType = parts::Get<engine::Text>(root, "TypeBG/mMemberType");
    mMemberAttack = parts::Get<engine::Text>(root, "mMemberAttack");
    mImg = parts::Get<engine::Image>(root, "HeroItem/Mask/mImg");
    mStateGreen = object("StateRoot/mStateGreen");
    mStateBlue = object("StateRoot/mStateBlue");
    mStateGray = object("StateRoot/mStateGray");
    mInviteBtn = parts::Get<engine::Button>(root, "mInviteBtn");
    mBtnCost1 = parts::Get<engine::Text>(root, "mInviteBtn/mBtnCost1");
    mSummonBtn = parts::Get<engine::Button>(root, "mSummonBtn");
    mBtnCost2 = parts::Get<engine::Text>(root, "mSummonBtn/mBtnCost2");
}

void KingdomLegionMemberAllNode::OnShow(const core::BoxedValue& data) { Show(parts::Record<msg::kingdom::KingdomMemberInfo>(data)); }

void KingdomLegionMemberAllNode::Show(const std::shared_ptr<msg::kingdom::KingdomMemberInfo>& member) {
    auto self = std::static_pointer_cast<KingdomLegionMemberAllNode>(shared_from_this());
    // Bind clears the old listeners first, so repeated shows don't stack handlers. Without a
    // record the old texts stay, but the click handler finds Info null and sends nothing.
    parts::Bind(mSummonBtn, self, &KingdomLegionMemberAllNode::OnButtonClick_mSummonBtn);
    parts::Bind(mInviteBtn, self, &KingdomLegionMemberAllNode::OnButtonClick_mInviteBtn);
    Info = member;
    if (!Info) return;
    parts::SetPlainText(mMemberName, parts::Name(*Info));
    parts::SetText(mMemberType, parts::KindLabel(Info->id()));
    const auto* base = parts::Const(62);
    const auto* per = parts::Const(63);
    // A missing row counts as 0, so with both gone the price reads 0.
    const std::string price = std::to_string(Price(base ? base->float_value() : 0.0f, per ? per->float_value() : 0.0f, Info->influence()));
    parts::SetText(mBtnCost1, price);
    parts::SetText(mBtnCost2, price);
    parts::SetText(mMemberAttack, std::to_string(Info->power()));
    if (engine::Alive(mImg)) mImg->SetSprite(Info->avatar());
    // A robot counts as available even when offline, and blue wins over green, so just one of the
    // three state objects is switched on.
    const bool available = Info->robot() || Info->online();
    parts::SetActive(mStateBlue, Info->robot());
    parts::SetActive(mStateGreen, !Info->robot() && Info->online());
    parts::SetActive(mStateGray, !available);
    const std::int64_t me = app::GameInstance::Instance().mPID;
    const auto& legion = KingdomInstance::Instance().NowShowLegionInfo;
    bool offer = legion && legion->simpleinfo().leader().id() == me && Info->id() != me;
    if (offer) {
        // One match among the members turns offer false for good.
        for (const auto& m : legion->members()) offer = offer && m.id() != Info->id();
    }
    parts::SetActive(mInviteBtn, offer && available);
    parts::SetActive(mSummonBtn, offer && !available);
}

void KingdomLegionMemberAllNode::OnButtonClick_mInviteBtn() {
    if (!Info) return;
    auto req = std::make_shared<msg::kingdom::LegionInviteReq>();
    req->set_pid(Info->id());
    app::MessageSender::Send(msg::MsgCode::Msg_Kingdom_LegionInviteReq, req);
}

void KingdomLegionMemberAllNode::OnHide() {
    parts::Unbind(mSummonBtn);
    parts::Unbind(mInviteBtn);
}

}  // namespace features::legion
