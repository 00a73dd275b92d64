/*
 * Draws one row of the mail list and turns its clicks into events and requests. OnShow takes a
 * mail id, fetches the record from the store and keeps it in mailInfo, on which the highlight and
 * the clicks then work. A click does not change the record: Open publishes the selection and may
 * ask the server to mark the mail read, and the unread dot goes when the answer has reached the
 * store and the row is shown again. Rows are reused, so OnShow must rebind the buttons and OnHide
 * must undo the binding and the tint.
 */
#include "features/mail/ui/MailItemNode.h"

#include "app/state/MessageSender.h"
#include "app/tables/TableManager.h"
#include "app/time/TimeInstance.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/mail/ui/MailText.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/email.pb.h"
#include "tables/system/Mail.pb.h"
#include "ui/UIFind.h"

namespace features::mail {
namespace {

const engine::Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const engine::Color kChosen(0.0f, 1.0f, 1.0f, 1.0f);

void Show(const std::shared_ptr<engine::Image>& image, bool on) {
    if (image) image->gameObject()->SetActive(on);
}

// The mail's first line as far as it fits the row's box (by the glyph rule the label measures
// with), cut with "..." where it would run past; shown as plain text.
std::string Preview(const engine::Text& label, const std::string& text) {
    const std::string plain = engine::Text::StripRichText(text);
    const float size = static_cast<float>(label.fontSize());
    auto rect = label.gameObject() ? label.gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    const float room = rect ? rect->rect().width : 0.0f;
    // Characters of one or two UTF-8 bytes (lead below 0xE0) count as half the font size, longer
    // ones as the full size. At size 20 a Latin letter takes 10 and a Chinese character 20.
    const auto advance = [size](unsigned char lead) { return lead < 0xE0 ? size * 0.5f : size; };
    float width = 0.0f;
    std::size_t fits = 0;      // bytes of whole characters that leave room for the dots
    bool cut = false;
    std::size_t i = 0;
    while (i < plain.size()) {
        const auto lead = static_cast<unsigned char>(plain[i]);
        // A line break ends the preview even when the first line itself would fit, so the dots
        // then stand for the lines that follow.
        if (lead == '\n') {
            cut = true;
            break;
        }
        // Steps over the continuation bytes (10xxxxxx), so that a cut never falls inside a
        // character.
        std::size_t next = i + 1;
        while (next < plain.size() && (static_cast<unsigned char>(plain[next]) & 0xC0) == 0x80) ++next;
        width += advance(lead);
        if (width > room) {
            cut = true;
            break;
        }
        // The three dots take half the font size each. At size 20 in a box 100 wide, ten Latin
        // letters fit exactly; an eleventh makes 110, and the result is the first 7 letters (70)
        // plus the dots (30).
        if (width + 1.5f * size <= room) fits = next;
        i = next;
    }
    // In a box of width 0 the first character already runs over, fits is still 0 and the result is
    // the dots alone; an empty text stays empty.
    if (!cut) return plain;
    return plain.substr(0, fits) + "...";
}

}  // namespace

void MailItemNode::OnStart() {
    auto root = transform();
    mBG1 = ui::UIFind::Get<engine::Button>(root, "mBG1");
    mBG2 = ui::UIFind::Get<engine::Button>(root, "mBG2");
    mBG3 = ui::UIFind::Get<engine::Button>(root, "mBG3");
    mMailTitle = ui::UIFind::Get<engine::Text>(root, "mMailTitle");
    mMailText = ui::UIFind::Get<engine::Text>(root, "mMailText");
    mMailTime = ui::UIFind::Get<engine::Text>(root, "mMailTime");
    mMailIcon = ui::UIFind::Get<engine::Image>(root, "mMailIcon");
    mGiftIcon1 = ui::UIFind::Get<engine::Image>(root, "mGiftIcon1");
    mGiftIcon2 = ui::UIFind::Get<engine::Image>(root, "mGiftIcon2");
    mRedDot = ui::UIFind::Get<engine::Image>(root, "mRedDot");
}

void MailItemNode::OnShow(const core::BoxedValue& data) {
    // The click listeners hold the row weakly, so a button that outlives its row does nothing when
    // clicked.
    std::weak_ptr<MailItemNode> self = std::static_pointer_cast<MailItemNode>(shared_from_this());
    auto bind = [this, self](const std::shared_ptr<engine::Button>& button, void (MailItemNode::*handler)()) {
        if (!button) return;
        // A reused row is shown many times; without this each show would add another listener and
        // one click would open the mail several times.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self, handler] {
            if (auto s = self.lock()) ((*s).*handler)();
        }, GetLifeToken());
    };
    bind(mBG1, &MailItemNode::OnButtonClick_mBG1);
    bind(mBG2, &MailItemNode::OnButtonClick_mBG2);
    bind(mBG3, &MailItemNode::OnButtonClick_mBG3);

    const std::int64_t id = data.IsInteger() ? data.Get<std::int64_t>() : 0;
    mailInfo = MailManager::Instance().GetMailById(id);
    // With no record the tint falls back to white and Open ignores clicks.
    if (!mailInfo) {
        onSelectItem(MailManager::Instance().lastMailId);
        return;
    }
    auto& tables = app::TableManager::Instance();
    const auto* row = tables.GetTable<ExcelToProtobuf::Table_Mail>().Find(mailInfo->templateid());
    if (row != nullptr) {
        tabType = row->group();
        if (mMailTitle) mMailTitle->SetText(MailText::Fill(tables.GetLocalString(row->title()), mailInfo->titleparam()));
        if (mMailText) {
            // Preview measured the text with its tags stripped, so the label must not read what is
            // left as markup.
            mMailText->SetSupportRichText(false);
            mMailText->SetText(Preview(*mMailText, MailText::Fill(tables.GetLocalString(row->content()), mailInfo->contentparam())));
        }
    }
    if (mMailTime) mMailTime->SetText(app::TimeInstance::MillSecondToShowTime(mailInfo->receivetime()));
    Show(mRedDot, !mailInfo->read());
    // At most one gift icon shows: a mail with two unclaimed items shows the first, the same mail
    // after the claim the second, and a mail without items neither.
    const bool items = mailInfo->items_size() > 0;
    Show(mGiftIcon1, items && !mailInfo->attachget());
    Show(mGiftIcon2, items && mailInfo->attachget());
    // The row may be drawn after the selection was published, so it reads the open mail's id from
    // the store instead of waiting for the event.
    onSelectItem(MailManager::Instance().lastMailId);
}

// Also runs from OnDestroy, possibly before OnStart has found the buttons, hence the null checks.
void MailItemNode::OnHide() {
    for (const auto& b : {mBG1, mBG2, mBG3}) {
        if (b) b->onClick.RemoveAllListeners();
    }
    if (auto image = mBG1 ? mBG1->gameObject()->GetComponent<engine::Image>() : nullptr) image->SetColor(kWhite);
}

void MailItemNode::onSelectItem(std::int64_t mailId) {
    auto image = mBG1 ? mBG1->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (!image) return;
    // A row without a mail is white for each id, -1 included.
    image->SetColor(mailInfo && mailInfo->id() == mailId ? kChosen : kWhite);
}

void MailItemNode::Open(bool markRead) {
    if (!mailInfo) return;
    // The publish may redraw this row with another mail: keep what the request needs.
    const MailManager::MailPtr mail = mailInfo;
    core::EventManager::Instance().Publish<std::int64_t>(core::Mail_Select_mail, mail->id());
    // The request goes out only for a mail that is still unread, so clicking a read mail again
    // costs no traffic.
    if (!markRead || mail->read()) return;
    auto req = std::make_shared<msg::email::OperationEmailReq>();
    req->set_id(mail->id());
    // False asks for the read mark alone; the claim button in UIMail sends the same request with
    // true.
    req->set_attachget(false);
    app::MessageSender::Send(msg::MsgCode::Msg_Email_OperationEmailReq, req);
}

void MailItemNode::OnButtonClick_mBG1() { Open(true); }
void MailItemNode::OnButtonClick_mBG2() { Open(false); }
void MailItemNode::OnButtonClick_mBG3() { Open(false); }

}  // namespace features::mail
