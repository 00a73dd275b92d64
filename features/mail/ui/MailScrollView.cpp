/*
 * Shows the mails of a class-wide list, which the caller fills before it calls OnShow; the data
 * handed to OnShow is ignored. OnShow sorts that list in place, lets the base class fill the rows
 * and then collects the row components, to which OnSelectMail passes the id of the opened mail.
 * ItemCount and BindNode give the base class the number of rows and the content of each.
 */
#include "features/mail/ui/MailScrollView.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/mail/ui/MailItemNode.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/runtime/DroppedOnReset.h"
#include "protocol/email.pb.h"

namespace features::mail {
namespace {

// The mails are held strongly, so a shown record lives on after the store replaces it; the rows
// are held weakly, so this list keeps no destroyed row alive.
struct ClassWide {
    std::vector<MailManager::MailPtr> dataList;
    std::vector<std::weak_ptr<MailItemNode>> itemNodes;
};

ClassWide& Shared() { return platform::DroppedOnReset<ClassWide>::Instance("features.mail.MailScrollView"); }

}  // namespace

std::vector<MailManager::MailPtr>& MailScrollView::dataList() { return Shared().dataList; }
std::vector<std::weak_ptr<MailItemNode>>& MailScrollView::itemNodes() { return Shared().itemNodes; }

void MailScrollView::OnStart() {
    RecyclingScrollView::OnStart();
    Shared() = ClassWide{};
    auto self = std::static_pointer_cast<MailScrollView>(shared_from_this());
    core::EventManager::Instance().Subscribe(core::Mail_Select_mail,
                                             core::MyEventAction<std::int64_t>::Bind<&MailScrollView::OnSelectMail>(self));
}

void MailScrollView::OnShow(const core::BoxedValue&) {
    auto& shared = Shared();
    shared.itemNodes.clear();
    // Stable: mails of one receive time keep the store's id order.
    std::stable_sort(shared.dataList.begin(), shared.dataList.end(),
                     [](const MailManager::MailPtr& a, const MailManager::MailPtr& b) {
                         // Larger time first, and an empty entry counts as time 0. Times 300, 500,
                         // 300 for ids 1, 2, 3 give the order 2, 1, 3.
                         return (a ? a->receivetime() : 0) > (b ? b->receivetime() : 0);
                     });
    Fill();
    // Must follow Fill, so that the rows collected are those of this show.
    for (const auto& node : nodeList) {
        auto row = node ? node->gameObject()->GetComponent<MailItemNode>() : nullptr;
        if (row) shared.itemNodes.push_back(row);
    }
}

void MailScrollView::OnHide() {
    auto self = std::static_pointer_cast<MailScrollView>(shared_from_this());
    // The action must name the same object and method as the one subscribed in OnStart.
    core::EventManager::Instance().Unsubscribe(core::Mail_Select_mail,
                                               core::MyEventAction<std::int64_t>::Bind<&MailScrollView::OnSelectMail>(self));
}

void MailScrollView::OnDestroy() {
    OnHide();
    RecyclingScrollView::OnDestroy();
}

void MailScrollView::OnSelectMail(std::int64_t mailId) {
    // A row's own handler may redraw the list: walk a copy.
    const auto rows = Shared().itemNodes;
    for (const auto& weak : rows) {
        // Rows destroyed since the last show no longer lock and are passed over.
        if (auto row = weak.lock()) row->onSelectItem(mailId);
    }
}

std::int32_t MailScrollView::ItemCount() const {
    const auto n = Shared().dataList.size();
    // The base class counts in 32 bits, so a larger size is capped instead of wrapping to a
    // negative number.
    return n > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX : static_cast<std::int32_t>(n);
}

void MailScrollView::BindNode(engine::GameObject& node, std::int32_t index) {
    const auto& list = Shared().dataList;
    // An index outside the list or an empty entry leaves the node as it is.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size() || !list[static_cast<std::size_t>(index)]) return;
    if (auto part = node.GetComponent<app::UIComponent>()) {
        // The row gets the id and looks the mail up itself, so it draws the record the store holds
        // now, not the one this list was filled with.
        part->OnShow(core::BoxedValue::From<std::int64_t>(list[static_cast<std::size_t>(index)]->id()));
    }
}

}  // namespace features::mail
