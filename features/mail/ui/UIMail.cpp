/*
 * Runs the mail screen: tabs, list, open mail, rewards, and the requests and answers behind them.
 * The buttons that act on mails change nothing in the store; they send a request, and the answer
 * handlers write the server's result to the store and then redraw the dots and the list from it.
 * Mail_Select_tab leads to MailTabChange, which fills the list and picks a mail, and
 * Mail_Select_mail leads to UpdateMailContent, which shows it. The open tab is kept in lastTabType
 * and the open mail in MailManager::lastMailId; both are -1 while there is none.
 */
#include "features/mail/ui/UIMail.h"

#include "app/network/NetworkManager.h"
#include "app/state/MessageSender.h"
#include "app/state/GameInstance.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/items/RewardInstance.h"
#include "features/mail/MailManager.h"
#include "features/mail/ui/MailInfoNode.h"
#include "features/mail/ui/MailScrollView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/ArrayList.h"
#include "platform/runtime/MessageObject.h"
#include "protocol/MsgCode.h"
#include "protocol/email.pb.h"
#include "ui/UIFind.h"

namespace features::mail {
namespace {

using Code = msg::MsgCode;
using MessagePtr = std::shared_ptr<google::protobuf::Message>;
using MessageAction = core::MyEventAction<MessagePtr>;

// The position in both tab arrays is the mail group's number, the same index that `tabs`,
// MailTabChange and the store use; a reordering here would put labels and dots on the wrong group.
constexpr const char* kTabPaths[4] = {"Root/Tabs/mPersonalTabBtn", "Root/Tabs/mAllianceTabBtn", "Root/Tabs/mSystemTabBtn",
                                      "Root/Tabs/mCollectionTabBtn"};
constexpr const char* kTabKeys[4] = {"ui_mail_tab_01", "ui_mail_tab_02", "ui_mail_tab_03", "ui_mail_tab_99"};
// The answers OnHide unregisters; a code registered in OnShow must stand here too, or its handler
// stays registered after the screen is hidden.
constexpr std::int32_t kAnswers[3] = {Code::Msg_Email_OperationEmailAck, Code::Msg_Email_DeleteEmailAck,
                                      Code::Msg_Email_OneKeyReceiveAck};

// A missing object or one without a "Text" child is left alone.
void SetLabel(const std::shared_ptr<engine::GameObject>& look, const std::string& text) {
    if (!look) return;
    if (auto label = ui::UIFind::Get<engine::Text>(look->transform(), "Text")) label->SetText(text);
}

void SetActive(const std::shared_ptr<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

template <class T>
void Send(std::int32_t code, std::shared_ptr<T> message) {
    app::MessageSender::Send(code, std::move(message));
}

}  // namespace

void UIMail::OnStart() {
    auto root = transform();
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        tabs[i].button = ui::UIFind::Get<engine::Button>(root, kTabPaths[i]);
        auto tab = ui::UIFind::Node(root, kTabPaths[i]);
        // The tab's parts are looked up below its own node, so a tab missing from the template
        // leaves them null, which SetActive and SetLabel accept.
        tabs[i].normal = tab ? ui::UIFind::Object(ui::UIFind::Node(tab, "Normal")) : nullptr;
        tabs[i].selected = tab ? ui::UIFind::Object(ui::UIFind::Node(tab, "Selected")) : nullptr;
        tabs[i].redDot = tab ? ui::UIFind::Object(ui::UIFind::Node(tab, "RedDot")) : nullptr;
        // Dots stay hidden until OnShow has counted the unread mails.
        SetActive(tabs[i].redDot, false);
    }
    mTitle = ui::UIFind::Get<engine::Text>(root, "Root/mTitle");
    mReturnBtn = ui::UIFind::Get<engine::Button>(root, "Root/mReturnBtn");
    mReceiveBtn = ui::UIFind::Get<engine::Button>(root, "Root/mReceiveBtn");
    mDeleteBtn = ui::UIFind::Get<engine::Button>(root, "Root/mDeleteBtn");
    mMailScrollView = ui::UIFind::Get<MailScrollView>(root, "Root/mMailScrollView");
    mMailInfo = ui::UIFind::Object(ui::UIFind::Node(root, "Root/mMailInfo"));
    mMailInfoNode = ui::UIFind::Get<MailInfoNode>(root, "Root/mMailInfo/Viewport/Content/mMailInfoNode");
    mRewardPanel = ui::UIFind::Object(ui::UIFind::Node(root, "Root/mRewardPanel"));
    mRewardListScrollView = ui::UIFind::Get<app::UIComponent>(root, "Root/mRewardPanel/mRewardListScrollView");
    mReceiveRewardBtn = ui::UIFind::Get<engine::Button>(root, "Root/mRewardPanel/mReceiveRewardBtn");
    // No group has the number -1, so the first tab chosen counts as a change and fills the list.
    lastTabType = -1;
    MailManager::Instance().lastMailId = -1;
    ShowRewardPanel(false);
}

void UIMail::OnShow(const core::BoxedValue&) {
    auto& tables = app::TableManager::Instance();
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const std::string label = tables.GetLocalString(kTabKeys[i]);
        // Both looks of a tab carry the label, since a switch only swaps which of the two is
        // active.
        SetLabel(tabs[i].normal, label);
        SetLabel(tabs[i].selected, label);
    }
    if (mTitle) mTitle->SetText(tables.GetLocalString("ui_mail_title"));
    if (mDeleteBtn) SetLabel(mDeleteBtn->gameObject(), tables.GetLocalString("ui_mail_btn_01"));
    if (mReceiveBtn) SetLabel(mReceiveBtn->gameObject(), tables.GetLocalString("ui_mail_btn_02"));

    auto self = std::static_pointer_cast<UIMail>(shared_from_this());
    // The listeners hold the screen weakly, so a button does not keep it alive.
    std::weak_ptr<UIMail> weak = self;
    auto bind = [this, weak](const std::shared_ptr<engine::Button>& button, void (UIMail::*handler)()) {
        if (!button) return;
        // Clears what an earlier show bound, so that one click runs its handler once.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([weak, handler] {
            if (auto s = weak.lock()) ((*s).*handler)();
        }, GetLifeToken());
    };
    bind(mReceiveRewardBtn, &UIMail::OnButtonClick_mReceiveRewardBtn);
    bind(mReceiveBtn, &UIMail::OnButtonClick_mReceiveBtn);
    bind(mDeleteBtn, &UIMail::OnButtonClick_mDeleteBtn);
    bind(tabs[0].button, &UIMail::OnButtonClick_mPersonalTabBtn);
    bind(tabs[1].button, &UIMail::OnButtonClick_mAllianceTabBtn);
    bind(tabs[2].button, &UIMail::OnButtonClick_mSystemTabBtn);
    bind(tabs[3].button, &UIMail::OnButtonClick_mCollectionTabBtn);
    bind(mReturnBtn, &UIMail::OnButtonClick_mReturnBtn);

    auto& bus = core::EventManager::Instance();
    // Both subscriptions must stand before the publish of tab 0 below, because that event makes
    // the first fill of the list and opens the first mail.
    bus.Subscribe(core::Mail_Select_tab, core::MyEventAction<std::int32_t>::Bind<&UIMail::MailTabChange>(self));
    bus.Subscribe(core::Mail_Select_mail, core::MyEventAction<std::int64_t>::Bind<&UIMail::UpdateMailContent>(self));
    // Tells OnHide that there are subscriptions and answer handlers to take back.
    shown_ = true;
    UpdateShowRedHot();
    bus.Publish(core::Mail_Select_tab, 0);
    auto& network = app::NetworkManager::Instance();
    network.RegisterReceivePBCallBack(Code::Msg_Email_OperationEmailAck, MessageAction::Bind<&UIMail::OnOperationAck>(self));
    network.RegisterReceivePBCallBack(Code::Msg_Email_DeleteEmailAck, MessageAction::Bind<&UIMail::OnDeleteAck>(self));
    network.RegisterReceivePBCallBack(Code::Msg_Email_OneKeyReceiveAck, MessageAction::Bind<&UIMail::OnOneKeyAck>(self));
}

void UIMail::OnHide() {
    for (const auto& b : {mReceiveRewardBtn, mReceiveBtn, mDeleteBtn, mReturnBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
    for (const auto& tab : tabs) {
        if (tab.button) tab.button->onClick.RemoveAllListeners();
    }
    // The removals below go by event id or message code alone, not by handler, so a hide without a
    // show before it, or a second hide, must not reach them.
    if (shown_) {
        auto& bus = core::EventManager::Instance();
        bus.RemoveAllSubscribe(core::Mail_Select_tab);
        bus.RemoveAllSubscribe(core::Mail_Select_mail);
        auto& network = app::NetworkManager::Instance();
        for (std::int32_t code : kAnswers) network.UnregisterReceivePBCallBack(code);
        shown_ = false;
    }
    // Forgetting the tab makes the next show read the store anew, even when it opens on the same
    // tab.
    lastTabType = -1;
    MailManager::Instance().lastMailId = -1;
}

void UIMail::OnTab(std::int32_t group) {
    // Hidden before the event, because opening the new tab's mail may show the panel again.
    ShowRewardPanel(false);
    core::EventManager::Instance().Publish(core::Mail_Select_tab, group);
}

void UIMail::OnButtonClick_mReturnBtn() { app::UIManager::Instance().CloseUI(kName); }

void UIMail::MailTabChange(std::int32_t tabType) {
    // The number indexes `tabs` and the store's groups, so one outside 0 to 3 is dropped.
    if (tabType < 0 || tabType >= MailManager::kGroupCount) return;
    auto& store = MailManager::Instance();
    // A click on the tab already open skips the refill but still goes on below, which returns the
    // view to the first mail of the list.
    if (tabType != lastTabType) {
        lastTabType = tabType;
        for (std::int32_t i = 0; i < 4; ++i) {
            SetActive(tabs[static_cast<std::size_t>(i)].selected, i == tabType);
            SetActive(tabs[static_cast<std::size_t>(i)].normal, i != tabType);
        }
        // The store hands the mails over by id; the list's OnShow then sorts the same vector
        // newest first, so its front may be read only after that call.
        store.GetMailListByType(tabType, MailScrollView::dataList());
        if (mMailScrollView) mMailScrollView->OnShow(NoData());
    }
    auto& bus = core::EventManager::Instance();
    const auto& list = MailScrollView::dataList();
    if (store.GetMailCountByType(tabType) < 1 || list.empty() || !list.front()) {
        // An empty group has no mail to open; UpdateMailContent takes an id of 0 or below as none
        // and clears the view.
        bus.Publish(core::Mail_Select_mail, -1);
        return;
    }
    // Holds the record itself, because a handler of the event may refill the list that the
    // reference points to.
    const MailManager::MailPtr newest = list.front();
    // Opening a tab opens its newest mail, so that mail is marked read just as a click on its row
    // would do.
    if (!newest->read()) {
        auto req = std::make_shared<msg::email::OperationEmailReq>();
        req->set_id(newest->id());
        req->set_attachget(false);
        Send(Code::Msg_Email_OperationEmailReq, req);
    }
    bus.Publish<std::int64_t>(core::Mail_Select_mail, newest->id());
}

void UIMail::ShowRewardPanel(bool on) { SetActive(mRewardPanel, on); }

void UIMail::UpdateMailContent(std::int64_t mailId) {
    auto& store = MailManager::Instance();
    // Real mails have ids above 0; all others close the mail view and the reward panel.
    if (mailId <= 0) {
        SetActive(mMailInfo, false);
        ShowRewardPanel(false);
        store.lastMailId = -1;
        return;
    }
    // Set before anything is drawn, since rows shown later take their highlight from this id.
    store.lastMailId = mailId;
    SetActive(mMailInfo, true);
    if (mMailInfoNode) mMailInfoNode->OnShow(core::BoxedValue::From<std::int64_t>(mailId));
    // Hides the panel of the mail before, so that a mail without items, which returns just below,
    // does not show another mail's rewards.
    ShowRewardPanel(false);
    const auto mail = store.GetMailById(mailId);
    if (!mail || mail->items_size() == 0) return;
    // The previous mail may have left the button disabled; the last line of this method disables
    // it again where needed.
    if (mReceiveRewardBtn) mReceiveRewardBtn->SetInteractable(true);
    rewardItems.assign(mail->items().begin(), mail->items().end());
    // The panel is shown first: a list bound while it was hidden draws once it is active.
    ShowRewardPanel(true);
    // Looked up again when missing: a list under a panel hidden at start binds when first shown.
    if (!engine::Alive(mRewardListScrollView)) {
        mRewardListScrollView = ui::UIFind::Get<app::UIComponent>(transform(), "Root/mRewardPanel/mRewardListScrollView");
    }
    if (engine::Alive(mRewardListScrollView)) {
        auto list = std::make_shared<platform::ArrayList>();
        // Each item is copied into a message of its own, so the list does not depend on the mail's
        // record or on rewardItems, which the next mail overwrites.
        for (const auto& item : rewardItems) list->Add(platform::MessageObject::Wrap(std::make_shared<msg::structs::ItemSimpleInfo>(item)));
        mRewardListScrollView->OnShow(core::BoxedValue::FromObject(list));
    }
    // The button stays enabled only while the items are unclaimed and the server allows the claim:
    // attachget false and attachcanget true.
    if ((mail->attachget() || !mail->attachcanget()) && mReceiveRewardBtn) mReceiveRewardBtn->SetInteractable(false);
}

void UIMail::OnButtonClick_mReceiveRewardBtn() {
    auto& store = MailManager::Instance();
    if (store.lastMailId <= 0) return;
    // Read from the store at the click, so a claim answered since the mail was opened is seen and
    // not sent twice.
    const auto mail = store.GetMailById(store.lastMailId);
    if (!mail || mail->items_size() == 0 || mail->attachget()) return;
    auto req = std::make_shared<msg::email::OperationEmailReq>();
    req->set_id(store.lastMailId);
    // True asks for the items; the store and the button change when OnOperationAck brings the
    // updated mail.
    req->set_attachget(true);
    Send(Code::Msg_Email_OperationEmailReq, req);
}

void UIMail::OnButtonClick_mReceiveBtn() {
    std::vector<MailManager::MailPtr> mails;
    // Covers the open tab only, unlike the delete button, which takes the finished mails of all
    // groups.
    MailManager::Instance().GetMailListByType(lastTabType, mails);
    auto req = std::make_shared<msg::email::OneKeyReceiveReq>();
    for (const auto& mail : mails) {
        if (!mail) continue;
        const bool unclaimed = mail->items_size() > 0 && !mail->attachget();
        // A read mail with unclaimed items goes in, and so does an unread mail without items; a
        // read mail with nothing left to claim stays out. If none qualifies, no request is sent.
        if (unclaimed || !mail->read()) req->add_mailids(mail->id());
    }
    if (req->mailids_size() > 0) Send(Code::Msg_Email_OneKeyReceiveReq, req);
}

void UIMail::OnButtonClick_mDeleteBtn() {
    std::vector<std::int64_t> ids;
    MailManager::Instance().GetReadMailList(ids);
    // With no finished mail there is nothing to ask for, so the server gets no empty request.
    if (ids.empty()) return;
    auto req = std::make_shared<msg::email::DeleteEmailReq>();
    for (std::int64_t id : ids) req->add_ids(id);
    Send(Code::Msg_Email_DeleteEmailReq, req);
}

void UIMail::OnOperationAck(const MessagePtr& message) {
    // A message of another type casts to null and is ignored.
    auto ack = std::dynamic_pointer_cast<msg::email::OperationEmailAck>(message);
    if (!ack) return;
    // A code other than 0 is a refusal: the player sees its tip, and store, dots and list stay as
    // they were.
    if (ack->code() != 0) {
        app::GameInstance::Instance().ShowTipError(ack->code());
        return;
    }
    // An answer without a mail has nothing to store or show.
    if (ack->has_emailinfo()) {
        MailManager::Instance().ModifyMail(MailManager::MailPtr(ack, &ack->emailinfo()));
        // The same answer serves reading and claiming, and this flag tells them apart: a mail that
        // was merely read opens no reward pop-up.
        if (ack->attachget()) {
            RewardInstance::RewardList list;
            for (const auto& item : ack->emailinfo().items()) list.push_back(std::make_shared<msg::structs::ItemSimpleInfo>(item));
            // A claim of nothing opens no empty pop-up, as the one-key answer does.
            if (!list.empty()) RewardInstance::Instance().ShowReward(std::move(list));
        }
    }
    // Dots and list are drawn from the store, so both calls must come after the change above.
    UpdateShowRedHot();
    RefreshMailList();
}

void UIMail::OnDeleteAck(const MessagePtr& message) {
    auto ack = std::dynamic_pointer_cast<msg::email::DeleteEmailAck>(message);
    if (!ack) return;
    if (ack->code() != 0) {
        app::GameInstance::Instance().ShowTipError(ack->code());
        return;
    }
    // The ids are taken from the answer, not from the request, so a mail the server did not delete
    // stays. The span points into the answer, which lives through the call.
    MailManager::Instance().RemoveMailList(std::span<const std::int64_t>(ack->ids().data(), static_cast<std::size_t>(ack->ids_size())));
    UpdateShowRedHot();
    RefreshMailList();
}

void UIMail::OnOneKeyAck(const MessagePtr& message) {
    auto ack = std::dynamic_pointer_cast<msg::email::OneKeyReceiveAck>(message);
    if (!ack) return;
    if (ack->code() != 0) {
        app::GameInstance::Instance().ShowTipError(ack->code());
        return;
    }
    // The answer is passed as owner because the store keeps pointers into it, not copies.
    MailManager::Instance().ModifyMails(ack, ack->mailinfos());
    UpdateShowRedHot();
    RefreshMailList();
    // The items of all answered mails go into one pop-up: mails with 2, 0 and 1 items give a
    // single list of 3.
    RewardInstance::RewardList list;
    for (const auto& mail : ack->mailinfos()) {
        for (const auto& item : mail.items()) list.push_back(std::make_shared<msg::structs::ItemSimpleInfo>(item));
    }
    if (!list.empty()) RewardInstance::Instance().ShowReward(std::move(list));
}

// Redraws the open tab after the store has changed. It publishes the mail and not the tab, because
// MailTabChange would skip the refill for the same tab, jump to the newest mail and mark that one
// read.
void UIMail::RefreshMailList() {
    auto& store = MailManager::Instance();
    store.GetMailListByType(lastTabType, MailScrollView::dataList());
    if (mMailScrollView) mMailScrollView->OnShow(NoData());
    auto& bus = core::EventManager::Instance();
    // The open mail stays open if the store still holds it, and publishing its id again redraws it
    // from the new record, which disables the claim button after a claim. If it was deleted, the
    // view is cleared.
    if (!MailScrollView::dataList().empty() && store.GetMailById(store.lastMailId)) {
        bus.Publish<std::int64_t>(core::Mail_Select_mail, store.lastMailId);
    } else {
        bus.Publish(core::Mail_Select_mail, -1);
    }
}

void UIMail::UpdateShowRedHot() {
    for (std::int32_t group = 0; group < MailManager::kGroupCount; ++group) ShowRedDotNum(group);
}

void UIMail::ShowRedDotNum(std::int32_t tabType) {
    if (tabType < 0 || tabType >= MailManager::kGroupCount) return;
    std::int32_t unread = 0;
    for (const auto& [id, mail] : MailManager::Instance().Group(tabType)) {
        // Only the read flag counts here, so a read mail with unclaimed items adds nothing to the
        // number.
        if (mail && !mail->read()) ++unread;
    }
    const auto& dot = tabs[static_cast<std::size_t>(tabType)].redDot;
    if (!dot) return;
    // At zero the whole dot is hidden and its number keeps the old text, which the next count
    // above zero overwrites.
    if (unread < 1) {
        dot->SetActive(false);
        return;
    }
    dot->SetActive(true);
    if (auto number = ui::UIFind::Get<engine::Text>(dot->transform(), "Img1/Number")) number->SetText(std::to_string(unread));
    // A scale of zero makes this mark invisible while its object stays active.
    if (auto mark = ui::UIFind::Node(dot->transform(), "Img1/Img2")) mark->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
}

}  // namespace features::mail
