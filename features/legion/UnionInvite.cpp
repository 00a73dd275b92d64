/*
 * Shows one legion invitation and sends back one answer to it. OnShow stores the invitation,
 * clears the answered flag, fills in the text and portrait and starts a bar that runs down. Both
 * buttons and the end of the bar's tween lead into Result, which sends the answer and closes the
 * screen. answered_ is what these three ways share: the first one through sets it, and the others
 * then do nothing until OnShow clears it for another invitation.
 */
#include "features/legion/UnionInvite.h"

#include "app/state/MessageSender.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/legion/LegionParts.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/DroppedOnReset.h"
#include "protocol/MsgCode.h"
#include "tables/city/Kingdom.pb.h"

namespace features::legion {
namespace {

using engine::TweenEngine;
using engine::Vector3;

struct Open {
    std::weak_ptr<UnionInvite> screen;
};

}  // namespace

std::weak_ptr<UnionInvite>& UnionInvite::inst() {
    return platform::DroppedOnReset<Open>::Instance("features.legion.UnionInvite.inst").screen;
}

void UnionInvite::OnStart() {
    auto root = transform();
    mUnionInvite = ui::UIFind::Node(root, "Root/mUnionInvite");
    mText1 = parts::Get<engine::Text>(root, "Root/mUnionInvite/mText1");
    mImg = parts::Get<engine::Image>(root, "Root/mUnionInvite/HeroItem/Mask/mImg");
    mFilled = parts::Get<engine::Image>(root, "Root/mUnionInvite/Bar/mFilled");
    mAgreeBtn = parts::Get<engine::Button>(root, "Root/mUnionInvite/mAgreeBtn");
    mRefuseBtn = parts::Get<engine::Button>(root, "Root/mUnionInvite/mRefuseBtn");
    // Scale zero is the starting point of the pop-in at the end of OnShow.
    if (mUnionInvite) mUnionInvite->SetLocalScale(Vector3(0, 0, 0));
    auto& tables = app::TableManager::Instance();
    if (auto t = parts::Get<engine::Text>(root, "Root/mUnionInvite/mAgreeBtn/mAgreeText")) t->SetText(tables.GetLocalString("ui_union_invite_btn_01"));
    if (auto t = parts::Get<engine::Text>(root, "Root/mUnionInvite/mRefuseBtn/mRefuseText")) t->SetText(tables.GetLocalString("ui_union_invite_btn_02"));
    inst() = std::static_pointer_cast<UnionInvite>(shared_from_this());
}

void UnionInvite::OnShow(const core::BoxedValue& data) {
    auto info = parts::Record<msg::kingdom::LegionSimpleInfo>(data);
    // Leaving before anything is touched keeps an invitation that is already shown, with its
    // countdown and answer state.
    if (!info) return;
    // Running the set-up again puts the panel back to scale zero, so a replacing invitation pops
    // in as well.
    OnStart();
    auto self = std::static_pointer_cast<UnionInvite>(shared_from_this());
    parts::Bind(mRefuseBtn, self, &UnionInvite::OnButtonClick_mRefuseBtn);
    parts::Bind(mAgreeBtn, self, &UnionInvite::OnButtonClick_mAgreeBtn);
    Info = info;
    answered_ = false;
    auto& store = KingdomInstance::Instance();
    std::string abbreviation;
    // The abbreviation stays empty when the player's kingdom is unknown or has no table row; the
    // text is then formatted with an empty first value.
    if (store.PlayerKingdomInfo && app::TableRows::Find<ExcelToProtobuf::Table_Kingdom>(store.PlayerKingdomInfo->id())) {
        abbreviation = store.GetKingdomAbbName(store.PlayerKingdomInfo->id());
    }
    parts::SetPlainText(mText1, app::CompositeFormat::Format(app::TableManager::Instance().GetLocalString("ui_union_invite_txt_01"), {abbreviation, parts::Name(Info->leader())}));
    if (engine::Alive(mImg)) mImg->SetSprite(Info->leader().avatar());
    if (engine::Alive(mFilled)) {
        // The tween of an earlier invitation has to go first: its completion would call
        // Result(false) and refuse the new one.
        TweenEngine::Instance().Kill(*mFilled);
        mFilled->SetFillAmount(1.0f);
        const auto* row = parts::Const(65);
        if (row) {
            // The callbacks hold weak pointers, so a running tween keeps neither the screen nor
            // the bar alive.
            std::weak_ptr<UnionInvite> weak = self;
            std::weak_ptr<engine::Image> bar = mFilled;
            // The fill falls evenly from 1 to 0 over the row's value: with 10, it stands at 0.5
            // after 5. The 0.15 delay equals the length of the pop-in, so the bar starts to fall
            // once the panel is at full size.
            TweenEngine::To([bar] { auto b = bar.lock(); return b ? b->fillAmount() : 0.0f; },
                            [bar](float v) {
                                if (auto b = bar.lock()) b->SetFillAmount(v);
                            },
                            0.0f, row->float_value())
                ->SetLink(*mFilled)
                ->SetEase(engine::Ease::Linear)
                ->SetDelay(0.15f)
                ->OnComplete([weak] {
                    if (auto s = weak.lock(); s && engine::Alive(s)) s->Result(false);
                });
        } else {
            engine::Debug::LogError("UnionInvite: no countdown length (Table_Const 65); the invitation waits for an answer");
        }
    }
    if (mUnionInvite) TweenEngine::Scale(mUnionInvite, Vector3(1, 1, 1), 0.15f)->SetEase(engine::Ease::OutBack);
}

void UnionInvite::Result(bool agree) {
    if (answered_ || !Info) return;
    // Set before the send and the close, so that a call arriving during either returns at once.
    answered_ = true;
    if (engine::Alive(mFilled)) TweenEngine::Instance().Kill(*mFilled);
    auto req = std::make_shared<msg::kingdom::AgreeOrRefuseLegionReq>();
    req->set_leaderpid(Info->leader().id());
    req->set_yes(agree);
    app::MessageSender::Send(msg::MsgCode::Msg_Kingdom_AgreeOrRefuseLegionReq, req);
    app::UIManager::Instance().CloseUI(kName);
}

void UnionInvite::OnHide() {
    parts::Unbind(mAgreeBtn);
    parts::Unbind(mRefuseBtn);
}

void UnionInvite::OnDestroy() {
    OnHide();
    // A newer screen may have put itself into the slot in its OnStart; the comparison leaves that
    // entry alone.
    if (inst().lock().get() == this) inst().reset();
}

}  // namespace features::legion
