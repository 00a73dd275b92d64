/*
 * Fills one legion cell and opens that legion's screen on a click. Show keeps the record in Info,
 * and the click handler passes the leader's id from it to UICountrySelectMember::Open, so a legion
 * is identified by its leader.
 */
#include "features/legion/KingdomLegionNode.h"

#include "app/state/GameInstance.h"
#include "app/tables/TableManager.h"
#include "app/util/CompositeFormat.h"
#include "features/legion/LegionParts.h"
#include "features/legion/UICountrySelectMember.h"
#include "platform/runtime/TextForm.h"

namespace features::legion {

void KingdomLegionNode::OnStart() {
    auto root = transform();
    mMemberName = parts::Get<engine::Text>(root, "mMemberName");
    mCorpsAttack = parts::Get<engine::Text>(root, "mCorpsAttack");
    mCoordinateText = parts::Get<engine::Text>(root, "mCoordinateText");
    mSummonBtn = parts::Get<engine::Button>(root, "mSummonBtn");
    mSummonText = parts::Get<engine::Text>(root, "mSummonBtn/mSummonText");
}

void KingdomLegionNode::OnShow(const core::BoxedValue& data) { Show(parts::Record<msg::kingdom::LegionSimpleInfo>(data)); }

void KingdomLegionNode::Show(const std::shared_ptr<msg::kingdom::LegionSimpleInfo>& info) {
    // Bound before the null check; a click without a record does nothing.
    parts::Bind(mSummonBtn, std::static_pointer_cast<KingdomLegionNode>(shared_from_this()), &KingdomLegionNode::OnButtonClick_mSummonBtn);
    Info = info;
    if (!Info) return;
    // An unset leader reads as protobuf's default message, so no null check is needed.
    const auto& leader = Info->leader();
    parts::SetPlainText(mMemberName, parts::Name(leader));
    parts::SetText(mCorpsAttack, std::to_string(Info->power()));
    // The figure after "Y:" is the z coordinate.
    parts::SetText(mCoordinateText, app::CompositeFormat::Format(
                                        "X:{0} Y:{1}", {platform::TextForm::Format(leader.mapcoordinfo().x()),
                                                        platform::TextForm::Format(leader.mapcoordinfo().z())}));
    // Changes just the button's text; the click opens the same screen in both cases.
    const bool own = leader.id() == app::GameInstance::Instance().mPID;
    parts::SetText(mSummonText, app::TableManager::Instance().GetLocalString(own ? "ui_country_legion_btn_05" : "ui_country_legion_btn_06"));
}

void KingdomLegionNode::OnButtonClick_mSummonBtn() {
    if (Info) UICountrySelectMember::Open(Info->leader().id());
}

void KingdomLegionNode::OnHide() { parts::Unbind(mSummonBtn); }

}  // namespace features::legion
