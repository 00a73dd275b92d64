/*
 * Runs the tavern hub: widgets are looked up once at start, and each show binds four buttons
 * again, refreshes the resource bar and asks the server for the hero offer. The answer handler is
 * static and writes to TroopInstance rather than to the screen, so it needs no living hub. The
 * recruitment screen, opened by the third button, is a separate screen that gets its own OnShow
 * call.
 */
#include "features/heroes/ui/UITavern.h"

#include <algorithm>
#include <vector>

#include "app/network/NetworkManager.h"
#include "app/state/MessageSender.h"
#include "app/ui/UIManager.h"
#include "core/MyEventAction.h"
#include "features/heroes/TroopInstance.h"
#include "features/heroes/ui/HeroUiParts.h"
#include "features/items/ui/TopResource.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "ui/UIFind.h"

namespace features::heroes::ui {
namespace {
using ::ui::UIFind;
using Code = msg::MsgCode;
}  // namespace

void UITavern::OnStart() {
    auto root = transform();
    mButton3 = UIFind::Get<engine::Button>(root, "Root/Buttons/mButton3");
    mButton3Text = UIFind::Get<engine::Text>(root, "Root/Buttons/mButton3/mButton3Text");
    mButton3SelectImg = UIFind::Get<engine::Image>(root, "Root/Buttons/mButton3/mButton3SelectImg");
    mButton2 = UIFind::Get<engine::Button>(root, "Root/Buttons/mButton2");
    mButton2Text = UIFind::Get<engine::Text>(root, "Root/Buttons/mButton2/mButton2Text");
    mButton2SelectImg = UIFind::Get<engine::Image>(root, "Root/Buttons/mButton2/mButton2SelectImg");
    mButton1 = UIFind::Get<engine::Button>(root, "Root/Buttons/mButton1");
    mButton1Text = UIFind::Get<engine::Text>(root, "Root/Buttons/mButton1/mButton1Text");
    mButton1SelectImg = UIFind::Get<engine::Image>(root, "Root/Buttons/mButton1/mButton1SelectImg");
    mDialogText = UIFind::Get<engine::Text>(root, "Root/Dialog/mDialogText");
    mDialogTitle = UIFind::Get<engine::Text>(root, "Root/Dialog/mDialogTitle");
    mTitle = UIFind::Get<engine::Text>(root, "Root/mTitle");
    mReturnBtn = UIFind::Get<engine::Button>(root, "Root/mReturnBtn");
}

void UITavern::OnShow(const core::BoxedValue&) {
    // Clearing first lets a repeated show, with no hide in between, start from unbound buttons.
    OnHide();
    mTopResource = UIFind::Get<features::itemsui::TopResource>(transform(), "Root/mTopResource");
    HeroUiParts::Bind(*this, mButton3, &UITavern::OnButtonClick_mButton3);
    HeroUiParts::Bind(*this, mButton2, &UITavern::OnButtonClick_mButton2);
    HeroUiParts::Bind(*this, mButton1, &UITavern::OnButtonClick_mButton1);
    HeroUiParts::Bind(*this, mReturnBtn, &UITavern::OnButtonClick_mReturnBtn);
    if (mTopResource) mTopResource->OnShow(NoData());
    app::MessageSender::Send(Code::Msg_City_RecruitHeroListReq, std::make_shared<msg::city::RecruitHeroListReq>());
    // One handler object for every showing: the bus keeps it once.
    app::NetworkManager::Instance().RegisterReceivePBCallBack(
        Code::Msg_City_RecruitHeroListAck,
        core::MyEventAction<std::shared_ptr<google::protobuf::Message>>::Bind<&UITavern::OnRecruitHeroListAck>());
}

void UITavern::OnRecruitHeroListAck(const std::shared_ptr<google::protobuf::Message>& message) {
    auto ack = std::dynamic_pointer_cast<msg::city::RecruitHeroListAck>(message);
    // A message of another type, or null, leaves before the clear below, so the previous offer
    // stays.
    if (!ack) return;
    auto& offer = TroopInstance::Instance().DicRecrultHero;
    offer.clear();
    // A protobuf map keeps no wire order: the offer is stored by ascending key.
    std::vector<std::int32_t> keys;
    keys.reserve(static_cast<std::size_t>(ack->herolist_size()));
    for (const auto& [key, hero] : ack->herolist()) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    for (std::int32_t key : keys) {
        auto found = ack->herolist().find(key);
        if (found == ack->herolist().end()) continue;
        // The handle points at the entry inside the answer but shares ownership of the whole
        // message, so the hero stays valid for as long as any handle to it is held, without a
        // copy.
        offer.insert({key, TroopInstance::HeroPtr(ack, &found->second)});
    }
}

void UITavern::OnButtonClick_mButton3() {
    app::UIManager::Instance().ShowUIAsync("UIRecruit", [](const std::shared_ptr<engine::GameObject>& go) {
        // The callback captures nothing of the hub, so it can still run after the hub has closed.
        // A null object, or one without a UIComponent, is skipped.
        if (auto screen = go ? go->GetComponent<app::UIComponent>() : nullptr) screen->OnShow(NoData());
    });
}

void UITavern::OnButtonClick_mReturnBtn() { app::UIManager::Instance().CloseUI(kName); }

void UITavern::OnHide() {
    // This also runs at the start of OnShow and from OnDestroy, so it must bear being repeated.
    for (const auto& b : {mButton3, mButton2, mButton1, mReturnBtn}) HeroUiParts::Clear(b);
}

}  // namespace features::heroes::ui
