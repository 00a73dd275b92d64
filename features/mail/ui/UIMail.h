#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"
#include "protocol/public_structs.pb.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace google::protobuf {
class Message;
}

namespace features::mail {

class MailInfoNode;
class MailScrollView;

// The mailbox screen: four group tabs with unread counts, the list of the chosen group, the open
// mail with its items, and the claim, one-key claim and delete buttons. It sends the mail requests
// (2504, 2506, 2508), applies their answers to the store while it is open and redraws; answers that
// come after it closed are not applied. Tabs and mails are chosen through Mail_Select_tab and
// Mail_Select_mail. Main thread only; OnHide (also run by the destroy) drops every listener,
// subscriber and answer handler.
class UIMail : public app::UIComponent {
public:
    static constexpr const char* kName = "UIMail";

    UIMail() = default;
    UIMail(const UIMail&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void MailTabChange(std::int32_t tabType);
    void UpdateMailContent(std::int64_t mailId);
    void RefreshMailList();
    void UpdateShowRedHot();
    void ShowRedDotNum(std::int32_t tabType);

    void OnButtonClick_mReceiveRewardBtn();
    void OnButtonClick_mReceiveBtn();
    void OnButtonClick_mDeleteBtn();
    void OnButtonClick_mPersonalTabBtn() { OnTab(0); }
    void OnButtonClick_mAllianceTabBtn() { OnTab(1); }
    void OnButtonClick_mSystemTabBtn() { OnTab(2); }
    void OnButtonClick_mCollectionTabBtn() { OnTab(3); }
    void OnButtonClick_mReturnBtn();

    struct Tab {
        std::shared_ptr<engine::Button> button;
        std::shared_ptr<engine::GameObject> normal;
        std::shared_ptr<engine::GameObject> selected;
        std::shared_ptr<engine::GameObject> redDot;
    };

    std::int32_t lastTabType = -1;
    std::array<Tab, 4> tabs;
    std::shared_ptr<engine::Text> mTitle;
    std::shared_ptr<engine::Button> mReturnBtn;
    std::shared_ptr<engine::Button> mReceiveBtn;
    std::shared_ptr<engine::Button> mDeleteBtn;
    std::shared_ptr<engine::Button> mReceiveRewardBtn;
    std::shared_ptr<engine::GameObject> mMailInfo;
    std::shared_ptr<engine::GameObject> mRewardPanel;
    // The reward panel's list: the shared reward list bound from the template, reached as the
    // screen part at its path so that this library need not link it.
    std::shared_ptr<app::UIComponent> mRewardListScrollView;
    std::shared_ptr<MailScrollView> mMailScrollView;
    std::shared_ptr<MailInfoNode> mMailInfoNode;
    // The items last handed to the reward list.
    std::vector<msg::structs::ItemSimpleInfo> rewardItems;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void OnTab(std::int32_t group);
    void OnOperationAck(const std::shared_ptr<google::protobuf::Message>& message);
    void OnDeleteAck(const std::shared_ptr<google::protobuf::Message>& message);
    void OnOneKeyAck(const std::shared_ptr<google::protobuf::Message>& message);
    void ShowRewardPanel(bool on);
    bool shown_ = false;
};

}  // namespace features::mail
