/*
 * Draws one kingdom member's row and turns a touch on it into the store's chosen member. The
 * member list calls OnStart and then Show for each new row; Show binds the button, stores the
 * member and writes the texts. ShowData draws just the part that depends on the choice, the
 * selection image and text colours, so the list can call it again on its own when the choice
 * changes.
 */
#include "features/country/KingdomMemberLineNode.h"

#include "app/state/GameInstance.h"
#include "app/tables/TableManager.h"
#include "core/GameEventID.h"
#include "features/country/CountryParts.h"
#include "features/kingdom/KingdomInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/MessageObject.h"
#include "ui/UIFind.h"

namespace features::country {
void KingdomMemberLineNode::OnStart() {
    auto root = transform();
    mCountryName = ui::UIFind::Get<engine::Text>(root, "mCountryName");
    mAttackText = ui::UIFind::Get<engine::Text>(root, "mAttackText");
    mInfluenceText = ui::UIFind::Get<engine::Text>(root, "mInfluenceText");
    mSelectImg = ui::UIFind::Object(ui::UIFind::Node(root, "mSelectImg"));
    ownMark = ui::UIFind::Object(ui::UIFind::Node(root, "BG/mOwn"));
    mButton = ui::UIFind::Get<engine::Button>(root, "mButton");
    // ShowData later tints this same text, so the prefab's colour is read on the first call only;
    // a repeated OnStart would otherwise take a tinted colour for the original.
    if (mInfluenceText && !colourTaken_) {
        TextColor = mInfluenceText->color();
        colourTaken_ = true;
    }
}

void KingdomMemberLineNode::OnShow(const core::BoxedValue& data) {
    const auto* held = platform::MessageObject::HeldBy(data.ObjectVal.get());
    Show(held ? std::dynamic_pointer_cast<msg::kingdom::KingdomMemberInfo>(*held) : nullptr);
}

void KingdomMemberLineNode::Show(const std::shared_ptr<msg::kingdom::KingdomMemberInfo>& info) {
    auto self = std::static_pointer_cast<KingdomMemberLineNode>(shared_from_this());
    if (engine::Alive(mButton)) {
        mButton->onClick.RemoveAllListeners();
        // Weak, because the row holds the button that will hold this listener.
        std::weak_ptr<KingdomMemberLineNode> weak = self;
        mButton->onClick.AddListener(
            [weak] {
                if (auto s = weak.lock(); s && engine::Alive(s)) s->OnButtonClick_mButton();
            },
            GetLifeToken());
    }
    Info = info;
    // With no member the old texts stay, and the button does nothing because its handler tests
    // Info as well.
    if (!Info) return;
    if (mSelectImg) mSelectImg->SetActive(false);
    ShowData();
    if (mCountryName) {
        // Markup tags inside a member's name are shown as plain characters instead of being
        // applied.
        mCountryName->SetSupportRichText(false);
        // Robots and NPCs (negative ids) are named by text keys.
        mCountryName->SetText(KingdomInstance::DisplayName(*Info));
    }
    if (mAttackText) mAttackText->SetText(std::to_string(Info->power()));
    if (mInfluenceText) mInfluenceText->SetText(std::to_string(Info->influence()));
    if (ownMark) ownMark->SetActive(Info->id() == app::GameInstance::Instance().mPID);
}

void KingdomMemberLineNode::ShowData() {
    if (!Info) return;
    const bool chosen = KingdomInstance::Instance().KingdomMemberShowID == Info->id();
    if (mSelectImg) mSelectImg->SetActive(chosen);
    // The chosen row takes the prefab's colour, even when it is the player's own; otherwise the
    // player's row is black (0) and the others are white (1).
    const float c = Info->id() == app::GameInstance::Instance().mPID ? 0.0f : 1.0f;
    const engine::Color colour = chosen ? TextColor : engine::Color(c, c, c, 1.0f);
    parts::Tint({mCountryName, mAttackText, mInfluenceText}, colour);
}

void KingdomMemberLineNode::OnButtonClick_mButton() {
    if (!Info) return;
    // KingdomMemberChoose is the event on which the list calls ShowData on its rows, which moves
    // the highlight.
    parts::Choose(KingdomInstance::Instance().KingdomMemberShowID, Info->id(), core::KingdomMemberChoose);
}

void KingdomMemberLineNode::OnHide() {
    if (engine::Alive(mButton)) mButton->onClick.RemoveAllListeners();
}

}  // namespace features::country
