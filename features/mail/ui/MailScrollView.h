#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "features/mail/MailManager.h"
#include "ui/RecyclingScrollView.h"

namespace features::mail {

class MailItemNode;

// The mail list: a vertical recycling list of the mails in the class-wide `dataList`, which the
// mail screen fills from the store before each show and the show sorts newest first (equal
// receive times keep the order they came in, the store's id order). Rows are given mail ids, never
// indexes, and follow Mail_Select_mail with their highlight while the list is shown. The
// class-wide lists are replaced by empty ones when a list is created and dropped with the process
// state. Main thread only.
class MailScrollView : public ui::RecyclingScrollView {
public:
    MailScrollView() = default;
    MailScrollView(const MailScrollView&) = default;

    // The mails to show, newest first after a show.
    static std::vector<MailManager::MailPtr>& dataList();
    // The rows made by the last show.
    static std::vector<std::weak_ptr<MailItemNode>>& itemNodes();

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnSelectMail(std::int64_t mailId);

protected:
    ContainerType Layout() const override { return ContainerType::Vertical; }
    std::int32_t ItemCount() const override;
    void BindNode(engine::GameObject& node, std::int32_t index) override;
    void OnDestroy() override;
};

}  // namespace features::mail
