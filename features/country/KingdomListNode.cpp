/*
 * Fills one kingdom's entry in a list and keeps its highlight in step with the chosen id held by
 * KingdomInstance. OnShow unwraps the message for Show, which finds the nodes, binds the button,
 * writes the texts and subscribes ShowChoose to the KingdomListChoose event. A tap stores the id
 * and publishes that event, on which each subscribed entry compares its own id with the shared
 * one. OnHide drops both the listener and the subscription.
 */
#include "features/country/KingdomListNode.h"

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/country/CountryParts.h"
#include "features/kingdom/KingdomInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/MessageObject.h"
#include "tables/city/Kingdom.pb.h"
#include "tables/city/Kingdom_flag.pb.h"
#include "ui/UIFind.h"

namespace features::country {
namespace {

using Action = core::MyEventAction<>;

}  // namespace

void KingdomListNode::OnStart() {
    auto root = transform();
    mCountryName = ui::UIFind::Get<engine::Text>(root, "mCountryName");
    mPermissionsText = ui::UIFind::Get<engine::Text>(root, "mPermissionsText");
    mFroceText = ui::UIFind::Get<engine::Text>(root, "mFroceText");
    mPopulaionText = ui::UIFind::Get<engine::Text>(root, "mPopulaionText");
    mLanguageText = ui::UIFind::Get<engine::Text>(root, "mLanguageText");
    mCountryIcon = ui::UIFind::Get<engine::Image>(root, "mCountryIcon");
    mSelectImg = ui::UIFind::Object(ui::UIFind::Node(root, "mSelectImg"));
    mButton = ui::UIFind::Get<engine::Button>(root, "mButton");
    // Taken only once, because ShowChoose repaints this text and Show runs OnStart again: a later
    // reading could pick up white instead of the template's colour.
    if (mCountryName && !colourTaken_) {
        TextColor = mCountryName->color();
        colourTaken_ = true;
    }
}

void KingdomListNode::OnShow(const core::BoxedValue& data) {
    // Data without a message, or with one of another type, reaches Show as null.
    const auto* held = platform::MessageObject::HeldBy(data.ObjectVal.get());
    Show(held ? std::dynamic_pointer_cast<msg::kingdom::KingdomViewInfo>(*held) : nullptr);
}

void KingdomListNode::Show(const std::shared_ptr<msg::kingdom::KingdomViewInfo>& info) {
    OnStart();
    auto self = std::static_pointer_cast<KingdomListNode>(shared_from_this());
    if (engine::Alive(mButton)) {
        mButton->onClick.RemoveAllListeners();
        std::weak_ptr<KingdomListNode> weak = self;
        mButton->onClick.AddListener(
            [weak] {
                if (auto s = weak.lock(); s && engine::Alive(s)) s->OnButtonClick_mButton();
            },
            GetLifeToken());
    }
    // Stored even when null, so the entry forgets its former kingdom; ShowChoose and the tap
    // handler then do nothing.
    Info = info;
    if (!Info) return;
    auto& store = KingdomInstance::Instance();
    if (mCountryName) mCountryName->SetText(store.GetKingdomName(Info->id()));
    if (mPermissionsText) mPermissionsText->SetText(app::TableManager::Instance().GetLocalString(kJoinRule));
    if (mFroceText) mFroceText->SetText(std::to_string(Info->influence()));
    if (mPopulaionText) mPopulaionText->SetText(std::to_string(Info->membernum()));
    if (mCountryIcon) {
        const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Kingdom>(Info->id());
        const auto* flag = row ? app::TableRows::Find<ExcelToProtobuf::Table_Kingdom_flag>(row->banner()) : nullptr;
        // The icon needs the kingdom's row, its flag row and a banner from the store; if one is
        // missing, the sprite name is empty.
        mCountryIcon->SetSprite(flag && store.GetKingdomBanner(Info->id()) ? flag->icon() : std::string());
    }
    if (mLanguageText) mLanguageText->SetText(store.GetKingdomLanguage(Info->id()));
    if (mSelectImg) mSelectImg->SetActive(false);
    core::EventManager::Instance().Subscribe(core::KingdomListChoose, Action::Bind<&KingdomListNode::ShowChoose>(self));
}

void KingdomListNode::ShowChoose() {
    if (!Info) return;
    const bool chosen = KingdomInstance::Instance().KingdomListChoose == Info->id();
    if (mSelectImg) mSelectImg->SetActive(chosen);
    // The chosen entry gets the template's own colour and the others white. With 3 as the chosen
    // id, only an entry whose Info has the id 3 shows the mark.
    const engine::Color colour = chosen ? TextColor : engine::Color(1, 1, 1, 1);
    parts::Tint({mCountryName, mPermissionsText, mFroceText, mPopulaionText, mLanguageText}, colour);
}

void KingdomListNode::OnButtonClick_mButton() {
    if (!Info) return;
    // The handler does not touch the mark itself: the id is stored before the event goes out, so
    // the entry losing the choice and the one gaining it both read the new value.
    parts::Choose(KingdomInstance::Instance().KingdomListChoose, Info->id(), core::KingdomListChoose);
}

void KingdomListNode::OnHide() {
    if (engine::Alive(mButton)) mButton->onClick.RemoveAllListeners();
    // The action is built from the same method and object as in Show, so that it matches the one
    // subscribed there.
    core::EventManager::Instance().Unsubscribe(
        core::KingdomListChoose, Action::Bind<&KingdomListNode::ShowChoose>(std::static_pointer_cast<KingdomListNode>(shared_from_this())));
}

}  // namespace features::country
