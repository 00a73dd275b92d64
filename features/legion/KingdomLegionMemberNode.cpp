/*
 * Fills one row of the legion's member list and sends a kick request for the member it shows. Show
 * may run many times on the same row: it rebinds the buttons, replaces Info and rewrites the
 * texts, and the kick handler takes the id from whatever Info holds at the click. The kick
 * button's visibility depends on the legion held in KingdomInstance, so that has to be current
 * before Show runs.
 */
#include "features/legion/KingdomLegionMemberNode.h"

#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/legion/LegionParts.h"
#include "protocol/MsgCode.h"

namespace features::legion {

void KingdomLegionMemberNode::OnStart() {
    auto root = transform();
    mCorpsItem = parts::Get<engine::Button>(root, "mCorpsItem");
    mCorpsName = parts::Get<engine::Text>(root, "mCorpsItem/mCorpsName");
    mCorpsID = parts::Get<engine::Text>(root, "mCorpsItem/mCorpsID");
    mMemberType = parts::Get<engine::Text>(root, "mCorpsItem/TypeBG/mMemberType");
    mHeroCardItem = parts::Get<engine::Button>(root, "mCorpsItem/mHeroCardItem");
    mHeroLevelText = parts::Get<engine::Text>(root, "mCorpsItem/mHeroCardItem/mHeroLevelText");
    mSelectImg = ui::UIFind::Object(ui::UIFind::Node(root, "mCorpsItem/mSelectImg"));
    mRepatriationBtn = parts::Get<engine::Button>(root, "mCorpsItem/mRepatriationBtn");
}

void KingdomLegionMemberNode::OnShow(const core::BoxedValue& data) { Show(parts::Record<msg::kingdom::KingdomMemberInfo>(data)); }

void KingdomLegionMemberNode::Show(const std::shared_ptr<msg::kingdom::KingdomMemberInfo>& member) {
    auto self = std::static_pointer_cast<KingdomLegionMemberNode>(shared_from_this());
    parts::Bind(mRepatriationBtn, self, &KingdomLegionMemberNode::OnButtonClick_mRepatriationBtn);
    // The empty handler replaces earlier listeners, so clicks on the card and on the row do
    // nothing here.
    parts::Bind(mHeroCardItem, self, &KingdomLegionMemberNode::OnButtonClick_None);
    parts::Bind(mCorpsItem, self, &KingdomLegionMemberNode::OnButtonClick_None);
    Info = member;
    // With no record the row keeps its old texts, and the kick handler returns early.
    if (!Info) return;
    parts::SetPlainText(mCorpsName, parts::Name(*Info));
    parts::SetText(mCorpsID, "UID:" + std::to_string(Info->id()));
    parts::SetText(mMemberType, parts::KindLabel(Info->id()));
    parts::SetText(mHeroLevelText, "Lv " + std::to_string(Info->level()));
    parts::SetActive(mSelectImg, false);
    const std::int64_t me = app::GameInstance::Instance().mPID;
    const auto& legion = KingdomInstance::Instance().NowShowLegionInfo;
    // No shown legion means no leader, which hides the kick button.
    const bool leader = legion && legion->simpleinfo().leader().id() == me;
    parts::SetActive(mRepatriationBtn, leader && Info->id() != me);
}

void KingdomLegionMemberNode::OnButtonClick_mRepatriationBtn() {
    if (!Info) return;
    // The request carries just the id; the row itself isn't changed here.
    auto req = std::make_shared<msg::kingdom::LegionKickMemberReq>();
    req->set_pid(Info->id());
    app::MessageSender::Send(msg::MsgCode::Msg_Kingdom_LegionKickMemberReq, req);
}

void KingdomLegionMemberNode::OnHide() {
    for (const auto& b : {mRepatriationBtn, mHeroCardItem, mCorpsItem}) parts::Unbind(b);
}

}  // namespace features::legion
